/*
 * Keeps one quad per particle and turns each living particle's colour, size, position and rotation
 * into that quad's four corners. Creation allocates zeroed quads and index storage sized for the
 * capacity. updateQuadWithParticle writes to the quad that quadForParticle picks: the own array,
 * or the batch atlas slot while batched. postStep uploads the own quads when a buffer exists and
 * they will not be queued, and draw either queues them or binds the buffers built on its first own
 * draw. Joining a batch copies the quads into its atlas and frees the own storage; leaving a batch
 * allocates it again.
 */
#include "engine/graphics/VXParticleSystemQuad.h"

// STD
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

// OpenGL ES 3: core vertex arrays and buffer mapping stand in for the OES extension calls Mesa does not export.
#include "platform/GLExtensions.h"

// Vexel
#include "engine/graphics/VXParticleBatchNode.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/vxQuadBatch.h"
#include "engine/graphics/vxQuadBuffers.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/Log.h"

namespace {

constexpr size_t kQuadBytes = sizeof(_vxV3F_C4B_T2F_Quad);
constexpr size_t kIndicesPerQuad = 6;

/// A channel as a byte: the value × 255 truncated toward zero, within 0 .. 255 (colours
/// overshoot a little on a particle's last step; a NaN from a list reads as 0).
uint8_t channelByte(float value) {
    // Truncation, not rounding: 0.5 scales to 127.5 and gives 127, and 1.02 scales to 260.1 and is
    // clamped to 255.
    const float scaled = value * 255.0f;
    return std::isnan(scaled) ? 0 : uint8_t(std::clamp(scaled, 0.0f, 255.0f));
}

/// Reallocates *block to count elements; on failure *block is left as it was.
template <class T>
bool reallocate(T** block, uint64_t count) {
    // realloc leaves the old block allocated when it fails, so returning before *block is touched
    // keeps the old pointer valid for freeOwnQuads or the base to free.
    void* moved = std::realloc(*block, count * sizeof(T));
    if (!moved) return false;
    *block = static_cast<T*>(moved);
    return true;
}

}  // namespace

VXParticleSystemQuad* VXParticleSystemQuad::particleWithFile(const std::string& plistFile) {
    return vxCreate<VXParticleSystemQuad>(
        [&](VXParticleSystemQuad& system) { return system.initWithFile(plistFile); });
}

VXParticleSystemQuad* VXParticleSystemQuad::particleWithTotalParticles(uint64_t numberOfParticles) {
    return vxCreate<VXParticleSystemQuad>(
        [&](VXParticleSystemQuad& system) { return system.initWithTotalParticles(numberOfParticles); });
}

// The base must run first: it sets _totalParticles, which allocMemory and initIndices size
// themselves by.
bool VXParticleSystemQuad::initWithTotalParticles(uint64_t numberOfParticles) {
    if (!VXParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    // A failed allocMemory has already freed and nulled both blocks, so the destructor's frees are
    // harmless.
    if (!allocMemory()) return false;
    initIndices();
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor));
    return true;
}

VXParticleSystemQuad::~VXParticleSystemQuad() {
    freeOwnQuads();
    deleteBuffers();
}

bool VXParticleSystemQuad::allocMemory() {
    assert(!_quads && !_indices && "own quads are made once per standalone life");
    // Zero-filled quads have every corner at the origin, so unused slots cover no area.
    _quads = static_cast<_vxV3F_C4B_T2F_Quad*>(std::calloc(_totalParticles, kQuadBytes));
    _indices = static_cast<GLushort*>(std::calloc(_totalParticles * kIndicesPerQuad, sizeof(GLushort)));
    if (_quads && _indices) return true;
    logLine("VXParticleSystemQuad: cannot allocate quads for %llu particles",
            static_cast<unsigned long long>(_totalParticles));
    // Frees whichever of the two allocations did succeed and nulls both pointers.
    freeOwnQuads();
    return false;
}

void VXParticleSystemQuad::freeOwnQuads() {
    std::free(_quads);
    std::free(_indices);
    _quads = nullptr;
    _indices = nullptr;
}

// Fills the whole capacity, not just the living particles, so draw can use any count up to the
// total without refilling.
void VXParticleSystemQuad::initIndices() { vxFillQuadIndices(_indices, _totalParticles); }

void VXParticleSystemQuad::initVAO() {
    // Records a new generation for the names made next, so deleteBuffers can later tell whether
    // they belong to the context that is current.
    _buffersGeneration = {};
    // Particles are flat: only x and y reach the shader.
    vxBuildQuadVAO(&_VAOname, _buffersVBO, _quads, _indices, _totalParticles, 2);
}

void VXParticleSystemQuad::deleteBuffers() {
    // Names of an ended context are not the current one's to delete.
    if (!_buffersGeneration.isCurrent()) _VAOname = _buffersVBO[0] = _buffersVBO[1] = 0;
    // Deletes both buffer names in one call.
    if (_buffersVBO[0]) glDeleteBuffers(2, _buffersVBO);
    _buffersVBO[0] = _buffersVBO[1] = 0;
    if (_VAOname) {
        // Clears the cached binding before the delete, so the state cache does not keep naming a
        // deleted object as bound.
        glStateBindVAO(0);
        glDeleteVertexArrays(1, &_VAOname);
        _VAOname = 0;
    }
}

void VXParticleSystemQuad::setTotalParticles(uint64_t total) {
    if (!canChangeTotalParticles(total)) return;
    // No new memory is needed when the count fits: allocated 200 and asked for 150 changes only
    // the count.
    if (total <= _allocatedParticles) {
        VXParticleSystem::setTotalParticles(total);
        resetSystem();
        return;
    }
    if (total > kVXParticleMaxCapacity) {
        logLine("VXParticleSystemQuad: refusing %llu particles (at most %llu)", static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(kVXParticleMaxCapacity));
        return;
    }
    // Each block that moves is kept, so a later failure leaves nothing dangling.
    if (!reallocate(&_particles, total) || !reallocate(&_quads, total) ||
        !reallocate(&_indices, total * kIndicesPerQuad)) {
        // Blocks that grew before the failure stay grown, but _allocatedParticles is unchanged, so
        // a later attempt reallocates them again.
        logLine("VXParticleSystemQuad: cannot grow to %llu particles", static_cast<unsigned long long>(total));
        return;
    }
    // Every particle is cleared, the old ones included; resetSystem below restarts emission from
    // empty.
    std::memset(static_cast<void*>(_particles), 0, total * sizeof(sVXParticle));
    std::memset(_indices, 0, total * kIndicesPerQuad * sizeof(GLushort));
    // Capacity and live total are now equal.
    _allocatedParticles = _totalParticles = total;
    initIndices();
    // The old buffers are sized for the old capacity; with them gone, the next own draw rebuilds
    // them at the new size through initVAO.
    deleteBuffers();
    // The added quads need texture coordinates too.
    if (_texture) initTexCoordsWithRect(CGRect{CGPointZero, _texture->contentSize()});
    resetSystem();
}

// Texture.

void VXParticleSystemQuad::setTexture(VXTexture2D* texture) {
    // A null texture gives a zero rectangle, and the two-argument overload then clears the
    // texture.
    setTexture(texture, CGRect{CGPointZero, texture ? texture->contentSize() : CGSizeZero});
}

void VXParticleSystemQuad::setTexture(VXTexture2D* texture, CGRect rect) {
    const GLuint current = _texture ? _texture->name() : 0;
    const GLuint incoming = texture ? texture->name() : 0;
    // A texture with the same GL name (for example 5 and 5) skips the base call; null always
    // passes through so the texture is cleared.
    if (incoming != current || !texture) VXParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void VXParticleSystemQuad::initTexCoordsWithRect(CGRect rect) {
    // A zero pixel size would divide by zero below.
    if (!_texture || _texture->pixelsWide() == 0 || _texture->pixelsHigh() == 0) return;
    const double scale = vxContentScaleFactor();
    const auto width = double(_texture->pixelsWide()), height = double(_texture->pixelsHigh());
    // Points become pixels, then a fraction of the texture: at scale 2 on a 128-pixel texture, x
    // 16 and width 32 give left 0.25 and right 0.75.
    const auto left = float(rect.origin.x * scale / width);
    const auto right = float(left + rect.size.width * scale / width);
    const auto top = float(rect.origin.y * scale / height);
    const auto bottom = float(top + rect.size.height * scale / height);

    _vxV3F_C4B_T2F_Quad* quads = _quads;
    // A batched system's quads start at _atlasIndex in the atlas.
    if (_batchNode) quads = _batchNode->textureAtlas()->quads() + _atlasIndex;
    if (!quads) return;
    // Every slot up to the capacity is written, so particles born later already have coordinates.
    for (uint64_t i = 0; i < _totalParticles; ++i) {
        quads[i].tl.texCoords = {left, top};
        quads[i].bl.texCoords = {left, bottom};
        quads[i].tr.texCoords = {right, top};
        quads[i].br.texCoords = {right, bottom};
    }
}

void VXParticleSystemQuad::setDisplayFrame(VXSpriteFrame* spriteFrame) {
    if (!spriteFrame) return;
    VXTexture2D* texture = spriteFrame->texture();
    const GLuint current = _texture ? _texture->name() : 0;
    // The one-argument setTexture maps the whole texture.
    if (texture && texture->name() != current) setTexture(texture);
}

// The frame step.

_vxV3F_C4B_T2F_Quad* VXParticleSystemQuad::quadForParticle(const sVXParticle* particle) {
    // The particle's atlasIndex is an offset inside this system's range of the atlas.
    if (_batchNode) return _batchNode->textureAtlas()->quads() + _atlasIndex + particle->atlasIndex;
    // The own array is filled at _particleIdx, the slot the base step is writing now, so the quads
    // of living particles sit together at the front and draw can take the first _particleIdx of
    // them.
    return _quads ? _quads + _particleIdx : nullptr;
}

void VXParticleSystemQuad::updateQuadWithParticle(sVXParticle* particle, CGPoint newPosition) {
    _vxV3F_C4B_T2F_Quad* quad = quadForParticle(particle);
    if (!quad) return;

    const _vxColor4F c = particle->color;
    // With _opacityModifyRGB, colours are premultiplied: r 1 and a 0.5 give 127 for both the red
    // and alpha bytes.
    const _vxColor4B color = _opacityModifyRGB
                                 ? _vxColor4B{channelByte(c.r * c.a), channelByte(c.g * c.a), channelByte(c.b * c.a),
                                              channelByte(c.a)}
                                 : _vxColor4B{channelByte(c.r), channelByte(c.g), channelByte(c.b), channelByte(c.a)};
    quad->tl.colors = quad->bl.colors = quad->tr.colors = quad->br.colors = color;

    // Half the size: size 10 at (100, 50) puts tl at (95, 55) and br at (105, 45).
    const float h = particle->size / 2;
    const auto x = float(newPosition.x), y = float(newPosition.y);
    if (particle->rotation == 0) {
        quad->tl.vertices.x = x - h, quad->tl.vertices.y = y + h;
        quad->bl.vertices.x = x - h, quad->bl.vertices.y = y - h;
        quad->tr.vertices.x = x + h, quad->tr.vertices.y = y + h;
        quad->br.vertices.x = x + h, quad->br.vertices.y = y - h;
        return;
    }
    // A positive rotation turns the square clockwise.
    const float theta = -particle->rotation * 0.017453292f;
    // Computed once and shared by all four corners.
    const float cr = std::cos(theta), sr = std::sin(theta);
    const auto corner = [&](_vxVertex3F& vertex, float dx, float dy) {
        // Rotates the corner offset about the particle's centre, then moves it to the position.
        vertex.x = dx * cr - dy * sr + x;
        vertex.y = dx * sr + dy * cr + y;
    };
    corner(quad->tl.vertices, -h, h);
    corner(quad->bl.vertices, -h, -h);
    corner(quad->tr.vertices, h, h);
    corner(quad->br.vertices, h, -h);
}

void VXParticleSystemQuad::postStep() {
    // Until a draw of its own has made the buffer, the quads are read from _quads when drawn.
    if (!_buffersVBO[0] || !_quads || vxCanQueueQuads(_shaderProgram.get())) return;
    // Only the _particleCount living quads are uploaded.
    vxUploadQuads(_buffersVBO[0], _quads, _particleCount);
}

void VXParticleSystemQuad::draw() {
    // A batched system's quads are in its batch's atlas; the batch draws them.
    if (_batchNode || !_quads || !_shaderProgram) return;
    // Drawn with the lone nodes around it that share texture, blend and program.
    if (vxQueueQuads(_shaderProgram.get(), _texture ? _texture->name() : 0, _blendFunc, _quads, _particleIdx, true)) return;
    // The vertex array and buffers are built on the first own draw.
    if (!_VAOname) initVAO();
    glStateEnable(uint32_t(_glServerState));
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    glStateBindTexture2D(_texture ? _texture->name() : 0);
    glStateBlendFunc(_blendFunc.src, _blendFunc.dst);
    glStateBindVAO(_VAOname);
    // Six indices per quad: 10 living particles draw 60 indices.
    glDrawElements(GL_TRIANGLES, GLsizei(_particleIdx * kIndicesPerQuad), GL_UNSIGNED_SHORT, nullptr);
    ++__vxNumberOfDraws;
}

// Batching.

void VXParticleSystemQuad::setBatchNode(VXParticleBatchNode* batchNode) {
    if (_batchNode == batchNode) return;
    // Kept before the base call overwrites _batchNode.
    VXParticleBatchNode* old = _batchNode;
    VXParticleSystem::setBatchNode(batchNode);
    if (!batchNode) {
        // Standalone again: own quads, drawn with the batch's texture.
        if (!allocMemory()) return;
        initIndices();
        // old cannot be null here: batchNode is null and differed from _batchNode.
        setTexture(old->texture());
    } else if (!old) {
        // The quads move into the batch's atlas; the own copies and buffers go.
        if (_quads) std::memcpy(batchNode->textureAtlas()->quads() + _atlasIndex, _quads, _totalParticles * kQuadBytes);
        // From here on, the quads live only in the atlas.
        freeOwnQuads();
        deleteBuffers();
    }
}
