#pragma once
// A growable array of quads sharing one texture, kept in client memory and in a GL
// vertex buffer with a fixed 16-bit index buffer and a vertex array object, drawn with
// one indexed call. Quads are edited in memory; a draw uploads them only when dirty
// (orphaning the buffer, then a write-only mapping where the driver has one).
//
// Every operation checks its indices against the total and the capacity and refuses
// (answers false, changes nothing) what is out of range. 16-bit indices address at
// most 16384 quads: larger capacities are refused.
//
// Director's thread, except creation (the vertex array is then made on the director's
// thread while the creator waits). Drawing does not allocate.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/VXObject.h"
#include "engine/base/VXTypes.h"

class VXTexture2D;

/// The most quads one atlas holds.
inline constexpr uint64_t kVXTextureAtlasMaxQuads = 16384;

class VXTextureAtlas : public VXObject {
    VX_CLASS(VXTextureAtlas)

public:
    static VXTextureAtlas* textureAtlasWithFile(const std::string& file, uint64_t capacity);
    static VXTextureAtlas* textureAtlasWithTexture(VXTexture2D* texture, uint64_t capacity);

    /// The texture from the shared texture cache; false when there is none.
    bool initWithFile(const std::string& file, uint64_t capacity);
    bool initWithTexture(VXTexture2D* texture, uint64_t capacity);

    /// Writes the index pattern for every quad of capacity.
    void setupIndices();
    void setupVBOandVAO();
    /// Refills both GL buffers after a resize.
    void mapBuffers();

    /// The quad array; marks the atlas dirty (callers write through it).
    _vxV3F_C4B_T2F_Quad* quads();
    /// Replaces the array pointer (no copy, no free, dirty unchanged); the caller keeps it capacity long.
    void setQuads(_vxV3F_C4B_T2F_Quad* quads) { _quads = quads; }

    /// Copies quad to index (< capacity); total grows to cover it.
    bool updateQuad(const _vxV3F_C4B_T2F_Quad* quad, uint64_t index);
    /// index ≤ total, room for one more.
    bool insertQuad(const _vxV3F_C4B_T2F_Quad* quad, uint64_t index);
    bool insertQuads(const _vxV3F_C4B_T2F_Quad* quads, uint64_t index, uint64_t amount);
    /// Moves one quad from oldIndex to newIndex (both < total).
    bool insertQuadFromIndex(uint64_t oldIndex, uint64_t newIndex);
    /// Moves the block of amount quads at oldIndex so that it starts at newIndex.
    bool moveQuadsFromIndex(uint64_t oldIndex, uint64_t amount, uint64_t newIndex);
    /// Moves the quads from index to the end so that they start at newIndex (within capacity); dirty unchanged.
    bool moveQuadsFromIndex(uint64_t index, uint64_t newIndex);
    bool removeQuadAtIndex(uint64_t index);
    bool removeQuadsAtIndex(uint64_t index, uint64_t amount);
    void removeAllQuads() { _totalQuads = 0; }
    /// Zeroes amount quads from index (within capacity); dirty unchanged.
    bool fillWithEmptyQuadsFromIndex(uint64_t index, uint64_t amount);
    /// Total + amount (within capacity), nothing else.
    bool increaseTotalQuadsWith(uint64_t amount);
    /// Reallocates to newCapacity quads. On failure (or a capacity over 16384) the atlas
    /// keeps its arrays and contents and answers false.
    bool resizeCapacity(uint64_t newCapacity);

    void drawQuads() { drawNumberOfQuads(_totalQuads, 0); }
    void drawNumberOfQuads(uint64_t n) { drawNumberOfQuads(n, 0); }
    /// One indexed draw of n quads from start (clipped to the total); uploads first when dirty.
    void drawNumberOfQuads(uint64_t n, uint64_t start);

    uint64_t totalQuads() const { return _totalQuads; }
    uint64_t capacity() const { return _capacity; }
    VXTexture2D* texture() const { return _texture.get(); }
    void setTexture(VXTexture2D* texture);
    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }
    /// Read-only view of the quads (does not mark dirty).
    const _vxV3F_C4B_T2F_Quad* quadsForReading() const { return _quads; }
    const GLushort* indices() const { return _indices; }

    std::string description() const override;

protected:
    VXTextureAtlas() = default;
    ~VXTextureAtlas() override;

private:
    void setupVBOandVAONow();
    void uploadQuads(uint64_t count);

    uint64_t _totalQuads = 0;
    uint64_t _capacity = 0;
    _vxV3F_C4B_T2F_Quad* _quads = nullptr;
    GLushort* _indices = nullptr;
    Ref<VXTexture2D> _texture;
    GLuint _buffersVBO[2] = {0, 0};
    bool _dirty = false;
    GLuint _VAOname = 0;
    VXGLGeneration _generation;  ///< of _buffersVBO and _VAOname
};
