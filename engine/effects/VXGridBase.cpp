/*
 * Both meshes share this grid base. Creation makes a window-sized capture texture and a grabber,
 * checks the tile counts against the 16-bit index limit, and has the subclass build its mesh
 * through calculateVertexPoints. Each frame, beforeDraw saves the director's projection, switches
 * to a pixel orthographic projection and starts capturing into the texture. afterDraw ends the
 * capture, restores the projection, applies the node's camera about its anchor point and blits the
 * texture through the mesh. Subclasses supply vertexCountFor and calculateVertexPoints; the base
 * versions throw.
 */
#include "engine/effects/VXGridBase.h"

// STD
#include <cmath>
#include <cstdio>

// Vexel
#include "engine/effects/VXGrabber.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/runtime/VXCamera.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXException.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXNode.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMat4.h"
#include "engine/base/vxMatrixStack.h"
#include "engine/base/vxPointMath.h"
#include "platform/Log.h"

namespace {

[[noreturn]] void abstractCalled() { throw VXException("GridBase", "Abstract class needs implementation"); }

/// A whole count of tiles from 1 up to the most a 16-bit mesh could ever hold, else 0.
uint64_t tileCount(double value) {
    // The negated range test also rejects NaN, because every comparison with NaN is false. 0,
    // fractions such as 2.5 and anything above kMaxVertices all give 0.
    if (!(value >= 1 && value <= double(VXGridBase::kMaxVertices)) || value != std::floor(value)) return 0;
    return static_cast<uint64_t>(value);
}

}  // namespace

bool VXGridBase::initWithSize(CGSize gridSize) {
    VXDirector* director = VXDirector::sharedDirector();
    const CGSize window = director->winSizeInPixels();
    // A window under one pixel would give a texture with a zero side.
    if (window.width < 1 || window.height < 1) {
        logLine("VXGridBase: no window to make a grid texture of");
        return false;
    }
    // Each side is rounded up to a power of two, so a 1024×768 window gives a 1024×1024 texture,
    // while the window size is passed on as the content size.
    const auto pixelsWide = nextPowerOfTwo(static_cast<uint64_t>(window.width));
    const auto pixelsHigh = nextPowerOfTwo(static_cast<uint64_t>(window.height));
    // Always RGBA: the capture needs its alpha, or the window around a small node turns black.
    const std::vector<uint8_t> zeros(pixelsWide * pixelsHigh * 4, 0);
    Ref<VXTexture2D> texture = vxNew<VXTexture2D>([&](VXTexture2D& t) {
        return t.initWithData(zeros.data(), kVXTexture2DPixelFormat_RGBA8888, pixelsWide, pixelsHigh, window);
    });
    if (!texture) {
        logLine("VXGridBase: cannot make a %llux%llu grid texture", static_cast<unsigned long long>(pixelsWide),
                static_cast<unsigned long long>(pixelsHigh));
        return false;
    }
    return initWithSize(gridSize, texture, false);
}

bool VXGridBase::initWithSize(CGSize gridSize, VXTexture2D* texture, bool flippedTexture) {
    const uint64_t w = tileCount(gridSize.width), h = tileCount(gridSize.height);
    // w or h is 0 when tileCount refused it. The vertex count comes from the subclass, so a mesh
    // needing more vertices per tile reaches the limit at fewer tiles.
    if (!w || !h || vertexCountFor(w, h) > kMaxVertices) {
        logLine("%s: refused a grid of %gx%g tiles (at least 1x1, at most %llu vertices)", className(),
                gridSize.width, gridSize.height, static_cast<unsigned long long>(kMaxVertices));
        return false;
    }
    // A null texture fails without a log line.
    if (!texture) return false;
    _active = false;
    _reuseGrid = 0;
    _gridSize = gridSize;
    _texture = texture;
    _isTextureFlipped = flippedTexture;
    const CGSize size = texture->contentSize();
    // One tile in points: 480×320 points of content over 10×8 tiles gives a step of 48×40.
    _step = {size.width / gridSize.width, size.height / gridSize.height};
    _grabber = vxNew<VXGrabber>();
    // A failed grab fails the whole init, and the mesh is then never built.
    if (!_grabber || !_grabber->grab(texture)) return false;
    _shaderProgram = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTexture);
    // A virtual call from init, made after construction, so it reaches the subclass's mesh
    // builder.
    calculateVertexPoints();
    return true;
}

VXGridBase::~VXGridBase() = default;

std::string VXGridBase::description() const {
    char text[96];
    std::snprintf(text, sizeof text, "<%s = %p | Dimensions = %ldx%ld>", className(), static_cast<const void*>(this),
                  static_cast<long>(_gridSize.width), static_cast<long>(_gridSize.height));
    return text;
}

void VXGridBase::setActive(bool active) {
    _active = active;
    if (!active) {
        VXDirector* director = VXDirector::sharedDirector();
        director->setProjection(director->projection());
    }
}

void VXGridBase::setTexture(VXTexture2D* texture) { _texture = texture; }

void VXGridBase::setGrabber(VXGrabber* grabber) { _grabber = grabber; }

void VXGridBase::setIsTextureFlipped(bool flipped) {
    // An unchanged value returns early instead of rebuilding the whole mesh.
    if (_isTextureFlipped == flipped) return;
    _isTextureFlipped = flipped;
    calculateVertexPoints();
}

void VXGridBase::set2DProjection() {
    glStateFlush();
    const CGSize size = VXDirector::sharedDirector()->winSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    matrixMode(VX_PROJECTION);
    loadIdentity();
    vxMat4 ortho;
    // Origin at the bottom left, one unit per pixel, depth from -1 to 1.
    mat4Orthographic(&ortho, 0, static_cast<float>(size.width), 0, static_cast<float>(size.height), -1, 1);
    multMatrix(&ortho);
    matrixMode(VX_MODELVIEW);
    loadIdentity();
}

void VXGridBase::beforeDraw() {
    // Saved here because set2DProjection replaces it for the capture; afterDraw restores it.
    _directorProjection = VXDirector::sharedDirector()->projection();
    set2DProjection();
    _grabber->beforeRender(_texture);
}

void VXGridBase::afterDraw(VXNode* target) {
    _grabber->afterRender(_texture);
    VXDirector::sharedDirector()->setProjection(_directorProjection);
    // The node leaves its camera to the grid. Applied every frame, not only while dirty: a
    // camera that stopped moving still looks from where it stopped (a new camera is the identity).
    const CGPoint anchor = target->anchorPointInPoints();
    const float ax = static_cast<float>(anchor.x), ay = static_cast<float>(anchor.y);
    // Translating to the anchor, applying the camera and translating back makes the camera turn
    // the picture about the node's anchor point rather than its origin.
    translateMatrix(ax, ay, 0);
    target->camera()->locate();
    translateMatrix(-ax, -ay, 0);
    glStateBindTexture2D(_texture->name());
    blit();
}

void VXGridBase::blit() {
    glStateEnableVertexAttribs(kVXVertexAttribFlag_Position | kVXVertexAttribFlag_TexCoords);
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    glVertexAttribPointer(kVXVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, _vertices.data());
    glVertexAttribPointer(kVXVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, _texCoordinates.data());
    // Indices are unsigned 16-bit, which is why init refuses meshes above kMaxVertices vertices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_SHORT, _indices.data());
    ++__vxNumberOfDraws;
}

void VXGridBase::reuse() {
    // A zero or negative count does nothing, so calls beyond the allowed count keep the originals.
    if (_reuseGrid < 1) return;
    _originalVertices = _vertices;
    --_reuseGrid;
}

void VXGridBase::calculateVertexPoints() { abstractCalled(); }

uint64_t VXGridBase::vertexCountFor(uint64_t, uint64_t) const { abstractCalled(); }

_vxTex2F VXGridBase::texCoordAt(float x, float y) const {
    const auto pixelsWide = static_cast<float>(_texture->pixelsWide());
    const auto pixelsHigh = static_cast<float>(_texture->pixelsHigh());
    const float v = _isTextureFlipped ? static_cast<float>(_texture->contentSizeInPixels().height) - y : y;
    // Divided by the full power-of-two size, so the content covers only part of 0…1. For example,
    // x = 512 in a 1024-wide texture gives 0.5. A flipped texture measures y from the content's
    // top: y = 10 with content 768 high reads 758.
    return {x / pixelsWide, v / pixelsHigh};
}

void VXGridBase::checkedPosition(CGPoint position, uint64_t columns, uint64_t rows, const char* operation,
                                 uint64_t* x, uint64_t* y) const {
    // Also rejects NaN. The bounds are exclusive: with 10 columns, x runs from 0 up to but not
    // including 10. Fractional positions are truncated, so 2.7 addresses column 2.
    if (!(position.x >= 0 && position.x < double(columns) && position.y >= 0 && position.y < double(rows))) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "%s: (%g, %g) is outside the %llux%llu positions of %s", operation,
                      position.x, position.y, static_cast<unsigned long long>(columns),
                      static_cast<unsigned long long>(rows), className());
        throw VXException("NSRangeException", reason);
    }
    *x = static_cast<uint64_t>(position.x);
    *y = static_cast<uint64_t>(position.y);
}
