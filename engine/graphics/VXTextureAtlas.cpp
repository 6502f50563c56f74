/*
 * Keeps quads in a calloc'd client array with a matching 16-bit index array, both sized to
 * capacity, and mirrors them into two GL buffers behind one vertex array. The editing methods move
 * bytes inside the client array, and most of them set _dirty. drawNumberOfQuads uploads every quad
 * in use once the atlas is dirty, then issues one indexed draw. resizeCapacity swaps in new
 * arrays, rewrites the indices and refills both GL buffers. The rule _totalQuads ≤ _capacity lets
 * the bounds checks subtract instead of add, so no sum can wrap.
 */
#include "engine/graphics/VXTextureAtlas.h"

// STD
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// OpenGL ES 3: the core vertex-array call stands in for the OES extension Mesa does not export.
#include "platform/GLExtensions.h"

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/graphics/vxQuadBuffers.h"
#include "engine/base/VXConfiguration.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/VXThread.h"

namespace {

constexpr size_t kQuadBytes = sizeof(_vxV3F_C4B_T2F_Quad);
// Six indices per quad (two triangles). A draw's byte offset into the element buffer is start
// times this: start 2 gives 24 bytes, which is index 12.
constexpr size_t kIndexBytesPerQuad = 6 * sizeof(GLushort);

// Arrays of at least one element, zeroed: malloc(0) may answer null, which would read as failure.
template <class T>
T* allocateZeroed(uint64_t count) {
    // calloc answers null when count times size would overflow. Capacity 0 still gets one element,
    // and the largest request is 16384 × 6 indices.
    return static_cast<T*>(std::calloc(std::max<uint64_t>(count, 1), sizeof(T)));
}

}  // namespace

VXTextureAtlas* VXTextureAtlas::textureAtlasWithFile(const std::string& file, uint64_t capacity) {
    return vxCreate<VXTextureAtlas>([&](VXTextureAtlas& atlas) { return atlas.initWithFile(file, capacity); });
}

VXTextureAtlas* VXTextureAtlas::textureAtlasWithTexture(VXTexture2D* texture, uint64_t capacity) {
    return vxCreate<VXTextureAtlas>([&](VXTextureAtlas& atlas) { return atlas.initWithTexture(texture, capacity); });
}

bool VXTextureAtlas::initWithFile(const std::string& file, uint64_t capacity) {
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addImage(file);
    return texture && initWithTexture(texture, capacity);
}

bool VXTextureAtlas::initWithTexture(VXTexture2D* texture, uint64_t capacity) {
    // Checked before anything is touched, so a refused capacity leaves the atlas as it was.
    if (capacity > kVXTextureAtlasMaxQuads) return false;
    _capacity = capacity;
    _totalQuads = 0;
    _texture = texture;
    _quads = allocateZeroed<_vxV3F_C4B_T2F_Quad>(capacity);
    _indices = allocateZeroed<GLushort>(capacity * 6);
    if (!_quads || !_indices) return false;  // the destructor frees whichever was made
    // The indices are written before setupVBOandVAO, which passes _indices to the buffer builder.
    setupIndices();
    setupVBOandVAO();
    _dirty = true;
    return true;
}

VXTextureAtlas::~VXTextureAtlas() {
    std::free(_quads);
    std::free(_indices);
    // The GL names are deleted only while the generation stored at setup is still current;
    // otherwise they are left alone. The client arrays are freed either way.
    if (!_generation.isCurrent()) return;
    if (_buffersVBO[0]) glDeleteBuffers(2, _buffersVBO);
    if (_VAOname) {
        glStateBindVAO(0);
        glDeleteVertexArrays(1, &_VAOname);
    }
}

void VXTextureAtlas::setupIndices() { vxFillQuadIndices(_indices, _capacity); }

void VXTextureAtlas::setupVBOandVAO() {
    VXThread* director = VXThread::mainThread();
    // Builds at once on the main thread, or when vertex arrays can be shared between contexts.
    // Otherwise the main thread runs the build as a block.
    if (director->isCurrentThread() || VXConfiguration::sharedConfiguration()->supportsShareableVAO())
        setupVBOandVAONow();
    else
        director->performBlock([this] { setupVBOandVAONow(); }, true);
}

void VXTextureAtlas::setupVBOandVAONow() {
    // Reassigned just before the build so that it goes with the names made here; the destructor
    // tests it.
    _generation = {};
    vxBuildQuadVAO(&_VAOname, _buffersVBO, _quads, _indices, _capacity, 3);
}

void VXTextureAtlas::mapBuffers() {
    // The vertex array is unbound first, so that the element-buffer binding below does not alter
    // its state.
    glStateBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_capacity * kQuadBytes), _quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_capacity * kIndexBytesPerQuad), _indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

_vxV3F_C4B_T2F_Quad* VXTextureAtlas::quads() {
    // The atlas is marked dirty when the pointer is handed out, not when it is written through.
    _dirty = true;
    return _quads;
}

void VXTextureAtlas::setTexture(VXTexture2D* texture) { _texture = texture; }

bool VXTextureAtlas::updateQuad(const _vxV3F_C4B_T2F_Quad* quad, uint64_t index) {
    if (!quad || index >= _capacity) return false;
    // Writing past the total extends it. With total 3 and index 7 the total becomes 8, and quads 3
    // to 6 keep whatever bytes they held.
    _totalQuads = std::max(_totalQuads, index + 1);
    _quads[index] = *quad;
    _dirty = true;
    return true;
}

bool VXTextureAtlas::insertQuad(const _vxV3F_C4B_T2F_Quad* quad, uint64_t index) {
    return insertQuads(quad, index, 1);
}

bool VXTextureAtlas::insertQuads(const _vxV3F_C4B_T2F_Quad* quads, uint64_t index, uint64_t amount) {
    // With capacity 10, total 8 and amount 3, the check refuses because 3 > 2. An insert at index
    // total appends.
    if (!quads || index > _totalQuads || amount > _capacity - _totalQuads) return false;
    // Opens the gap. With total 4, index 1 and amount 2, quads 1 to 3 move to 3 to 5, and the new
    // quads then fill 1 and 2.
    std::memmove(_quads + index + amount, _quads + index, (_totalQuads - index) * kQuadBytes);
    std::memcpy(_quads + index, quads, amount * kQuadBytes);
    _totalQuads += amount;
    _dirty = true;
    return true;
}

bool VXTextureAtlas::insertQuadFromIndex(uint64_t oldIndex, uint64_t newIndex) {
    return moveQuadsFromIndex(oldIndex, 1, newIndex);
}

bool VXTextureAtlas::moveQuadsFromIndex(uint64_t oldIndex, uint64_t amount, uint64_t newIndex) {
    if (oldIndex > _totalQuads || amount > _totalQuads - oldIndex || newIndex > _totalQuads - amount) return false;
    if (oldIndex == newIndex) return true;
    // A rotation moves the block and shifts what lies between, in place.
    if (newIndex > oldIndex)
        std::rotate(_quads + oldIndex, _quads + oldIndex + amount, _quads + newIndex + amount);
    else
        std::rotate(_quads + newIndex, _quads + oldIndex, _quads + oldIndex + amount);
    _dirty = true;
    return true;
}

bool VXTextureAtlas::moveQuadsFromIndex(uint64_t index, uint64_t newIndex) {
    if (index > _totalQuads || newIndex > _capacity || _totalQuads - index > _capacity - newIndex) return false;
    // Raw bytes are moved, and the total and the dirty flag stay as they were.
    std::memmove(_quads + newIndex, _quads + index, (_totalQuads - index) * kQuadBytes);
    return true;
}

bool VXTextureAtlas::removeQuadAtIndex(uint64_t index) { return removeQuadsAtIndex(index, 1); }

bool VXTextureAtlas::removeQuadsAtIndex(uint64_t index, uint64_t amount) {
    if (index > _totalQuads || amount > _totalQuads - index) return false;
    // The quads after the removed block shift down to close the gap. With total 6, index 2 and
    // amount 3, the one quad at 5 moves to 2.
    const uint64_t after = _totalQuads - index - amount;
    std::memmove(_quads + index, _quads + index + amount, after * kQuadBytes);
    _totalQuads -= amount;
    _dirty = true;
    return true;
}

bool VXTextureAtlas::fillWithEmptyQuadsFromIndex(uint64_t index, uint64_t amount) {
    if (index > _capacity || amount > _capacity - index) return false;
    std::memset(static_cast<void*>(_quads + index), 0, amount * kQuadBytes);
    return true;
}

bool VXTextureAtlas::increaseTotalQuadsWith(uint64_t amount) {
    if (amount > _capacity - _totalQuads) return false;
    _totalQuads += amount;
    return true;
}

bool VXTextureAtlas::resizeCapacity(uint64_t newCapacity) {
    if (newCapacity == _capacity) return true;
    if (newCapacity > kVXTextureAtlasMaxQuads) return false;
    // New arrays first: on failure the old ones stay, since callers keep writing into them.
    auto* quads = allocateZeroed<_vxV3F_C4B_T2F_Quad>(newCapacity);
    auto* indices = allocateZeroed<GLushort>(newCapacity * 6);
    if (!quads || !indices) {
        std::free(quads);
        std::free(indices);
        return false;
    }
    // A shrink drops the quads past the new capacity: a total of 12 resized to 8 keeps quads 0 to
    // 7.
    _totalQuads = std::min(_totalQuads, newCapacity);
    std::memcpy(quads, _quads, _totalQuads * kQuadBytes);
    std::free(_quads);
    std::free(_indices);
    _quads = quads;
    _indices = indices;
    _capacity = newCapacity;
    setupIndices();
    // Refills both GL buffers at the new sizes, so this needs a current GL context.
    mapBuffers();
    _dirty = true;
    return true;
}

void VXTextureAtlas::uploadQuads(uint64_t count) {
    vxUploadQuads(_buffersVBO[0], _quads, count);
}

void VXTextureAtlas::drawNumberOfQuads(uint64_t n, uint64_t start) {
    if (start >= _totalQuads) return;
    // The count is clipped to the total: total 10, start 8 and n 5 draws 2 quads.
    n = std::min(n, _totalQuads - start);
    if (n == 0) return;
    if (_texture) glStateBindTexture2D(_texture->name());
    // Every quad in use goes up, not only the drawn range: a later draw of other quads must not see stale ones.
    if (_dirty) {
        uploadQuads(_totalQuads);
        _dirty = false;
    }
    glStateBindVAO(_VAOname);
    glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(start * kIndexBytesPerQuad));
    ++__vxNumberOfDraws;
}

std::string VXTextureAtlas::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | totalQuads =  %llu>", className(), static_cast<const void*>(this),
                  static_cast<unsigned long long>(_totalQuads));
    return text;
}
