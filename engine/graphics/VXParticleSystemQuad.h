#pragma once
// The particle system the engine draws: every living particle becomes one textured,
// coloured, rotated square. Standalone with the textured-colour program, the quads go
// through the shared quad queue (vxQuadBatch) with the lone nodes drawn beside them;
// with a program of its own, they live in the system's own vertex buffer (made by the
// first such draw), orphaned and written through a mapping once per step, and are drawn
// with one indexed call. Batched (VXParticleBatchNode), they are written into the
// batch's atlas and the batch draws them.
//
// Quads and indices are allocated at creation and on a capacity raise only; the frame
// step and the draw do not allocate. Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXParticleSystem.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/VXTypes.h"

class VXSpriteFrame;

class VXParticleSystemQuad : public VXParticleSystem {
    VX_CLASS(VXParticleSystemQuad)

public:
    /// From a particle property list; nullptr when unreadable or refused.
    static VXParticleSystemQuad* particleWithFile(const std::string& plistFile);
    static VXParticleSystemQuad* particleWithTotalParticles(uint64_t numberOfParticles);

    /// The base, then quads, indices and the textured-colour program.
    bool initWithTotalParticles(uint64_t numberOfParticles) override;

    /// Zero-filled quads and indices for the capacity; false (nothing kept) when either fails.
    bool allocMemory();
    /// The 16-bit pattern 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1 for every quad.
    void initIndices();

    /// Reallocates above the allocation (up to kVXParticleMaxCapacity), then resetSystem.
    /// Refused while batched: the batch's ranges are fixed.
    void setTotalParticles(uint64_t total) override;
    /// The whole texture: setTexture(texture, (0, 0, content size in points)).
    void setTexture(VXTexture2D* texture) override;
    /// Keeps a texture of the same GL name; always sets the coordinates from rect (points).
    void setTexture(VXTexture2D* texture, CGRect rect);
    /// Texture coordinates of rect (points) on every quad of the system.
    void initTexCoordsWithRect(CGRect rect);
    /// The whole of the frame's texture when it differs (the frame's rectangle is not used).
    void setDisplayFrame(VXSpriteFrame* spriteFrame);

    void updateQuadWithParticle(sVXParticle* particle, CGPoint newPosition) override;
    /// With its own vertex buffer: orphans it and writes the living quads into it.
    void postStep() override;
    /// Queues the living quads, or draws them with one indexed call of its own.
    void draw() override;
    /// Leaving a batch makes own quads again; joining one hands them to its atlas.
    void setBatchNode(VXParticleBatchNode* batchNode) override;

    /// The own quads (none while batched).
    const _vxV3F_C4B_T2F_Quad* quads() const { return _quads; }

protected:
    VXParticleSystemQuad() = default;
    ~VXParticleSystemQuad() override;

private:
    /// The own vertex buffers and vertex array object, holding the quads as they are now.
    void initVAO();
    void freeOwnQuads();
    void deleteBuffers();
    /// The quad a particle's corners go to: own quad particleIdx, or its atlas quad.
    _vxV3F_C4B_T2F_Quad* quadForParticle(const sVXParticle* particle);

    _vxV3F_C4B_T2F_Quad* _quads = nullptr;
    GLushort* _indices = nullptr;
    GLuint _VAOname = 0;
    GLuint _buffersVBO[2] = {0, 0};
    VXGLGeneration _buffersGeneration;  ///< of _VAOname and _buffersVBO
};
