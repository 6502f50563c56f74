/*
 * Draws a sprite partly uncovered by a percentage, either as a radial sweep or as a bar rectangle.
 * It builds its own vertex list, with each vertex mapped from a unit alpha point on the sprite's
 * quad to a position and a texture coordinate. Settings that change the layout drop the list;
 * updateProgress, run by setPercentage and setType, rebuilds it for the current type. Colours come
 * from the sprite through updateColor. draw binds the sprite's texture and blend and draws one
 * fan, one strip, or two strips from the list.
 */
#include "engine/graphics/VXProgressTimer.h"

// STD
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxPointMath.h"

namespace {

/// 2π as the sweep has always used it, in single precision.
constexpr float kTwoPi = 6.2831855f;

/// The sweep's corners in order, two bits each (x then y), read from the low end
/// forwards (clockwise from top-right) and from the high end reversed.
constexpr uint8_t kCornerBits = 0x4B;

}  // namespace

VXProgressTimer::VXProgressTimer() = default;
VXProgressTimer::~VXProgressTimer() = default;

VXProgressTimer* VXProgressTimer::progressWithSprite(VXSprite* sprite) {
    return vxCreate<VXProgressTimer>([&](VXProgressTimer& t) { return t.initWithSprite(sprite); });
}

bool VXProgressTimer::initWithSprite(VXSprite* sprite) {
    if (!VXNodeRGBA::init()) return false;
    _percentage = 0;
    // With no vertex list yet, nothing draws until updateProgress builds one.
    dropVertexData();
    setAnchorPoint(CGPointMake(0.5, 0.5));
    _type = VXProgressTimerType::Radial;
    _reverseDirection = false;
    setMidpoint(CGPointMake(0.5, 0.5));
    setBarChangeRate(CGPointMake(1, 1));
    // setSprite also takes the sprite's content size as this node's own.
    setSprite(sprite);
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor));
    return true;
}

// Settings.

void VXProgressTimer::setPercentage(float percentage) {
    // NaN would pass the clamp and poison every vertex: keep the last good value.
    if (std::isnan(percentage) || percentage == _percentage) return;
    // Out-of-range values are clamped: 150 becomes 100 and -5 becomes 0.
    _percentage = clampFloat(percentage, 0, 100);
    updateProgress();
}

void VXProgressTimer::setSprite(VXSprite* sprite) {
    if (sprite == _sprite.get()) return;
    _sprite = sprite;
    setContentSize(sprite ? sprite->contentSize() : CGSizeZero);
    // A new sprite invalidates every vertex; the next updateProgress builds them again.
    dropVertexData();
}

void VXProgressTimer::setType(VXProgressTimerType type) {
    if (type == _type) return;
    // Dropped before the type changes, so updateProgress below sizes a fresh list for the new
    // type.
    dropVertexData();
    _type = type;
    updateProgress();
}

void VXProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == _reverseDirection) return;
    _reverseDirection = reverse;
    dropVertexData();
}

void VXProgressTimer::setMidpoint(CGPoint midpoint) {
    // A midpoint outside the unit square is clamped onto its edge.
    _midpoint = pointClamp(midpoint, CGPointZero, CGPointMake(1, 1));
}

// Colour: the sprite's.

_vxColor3B VXProgressTimer::color() const { return _sprite ? _sprite->color() : _vxColor3B{}; }

void VXProgressTimer::setColor(_vxColor3B color) {
    if (!_sprite) return;
    _sprite->setColor(color);
    updateColor();
}

uint8_t VXProgressTimer::opacity() const { return _sprite ? _sprite->opacity() : 0; }

void VXProgressTimer::setOpacity(uint8_t opacity) {
    if (!_sprite) return;
    _sprite->setOpacity(opacity);
    updateColor();
}

void VXProgressTimer::updateColor() {
    if (!_sprite || _vertexData.empty()) return;
    // Only the top-left corner's colour is read and used for every vertex.
    const _vxColor4B colour = _sprite->quad().tl.colors;
    for (_vxV2F_C4B_T2F& vertex : _vertexData) vertex.colors = colour;
}

// Geometry.

_vxTex2F VXProgressTimer::textureCoordFromAlphaPoint(CGPoint alpha) const {
    if (!_sprite) return {};
    const _vxV3F_C4B_T2F_Quad quad = _sprite->quad();
    // The bl and tr corners give the low and high ends of the sprite's coordinate range.
    const _vxTex2F min = quad.bl.texCoords, max = quad.tr.texCoords;
    // A frame stored turned in its sheet runs its width down v: follow the turn.
    if (_sprite->textureRectRotated()) alpha = CGPointMake(alpha.y, alpha.x);
    // Linear mix: alpha x 0.5 with u from 0.2 to 0.6 gives 0.4.
    return {float(min.u * (1 - alpha.x) + max.u * alpha.x), float(min.v * (1 - alpha.y) + max.v * alpha.y)};
}

_vxVertex2F VXProgressTimer::vertexFromAlphaPoint(CGPoint alpha) const {
    if (!_sprite) return {};
    const _vxV3F_C4B_T2F_Quad quad = _sprite->quad();
    const _vxVertex3F min = quad.bl.vertices, max = quad.tr.vertices;
    return {float(min.x * (1 - alpha.x) + max.x * alpha.x), float(min.y * (1 - alpha.y) + max.y * alpha.y)};
}

CGPoint VXProgressTimer::boundaryTexCoord(int8_t index) const {
    // An index outside 0 to 3 gives the origin.
    if (index < 0 || index > 3) return CGPointZero;
    // Forwards, index 0 reads bits 1 and 0; reversed, it reads bits 7 and 6, so the corners come
    // in the opposite order.
    const int xBit = _reverseDirection ? 7 - 2 * index : 2 * index + 1;
    const int yBit = _reverseDirection ? 6 - 2 * index : 2 * index;
    return CGPointMake((kCornerBits >> xBit) & 1, (kCornerBits >> yBit) & 1);
}

void VXProgressTimer::setVertex(int32_t index, CGPoint alpha) {
    // The index must be inside _vertexData; callers resize it first.
    _vertexData[size_t(index)].texCoords = textureCoordFromAlphaPoint(alpha);
    _vertexData[size_t(index)].vertices = vertexFromAlphaPoint(alpha);
}

void VXProgressTimer::dropVertexData() {
    _vertexData.clear();
    _vertexDataCount = 0;
}

// Building.

void VXProgressTimer::updateProgress() {
    if (_type == VXProgressTimerType::Radial)
        updateRadial();
    else
        updateBar();
}

void VXProgressTimer::updateRadial() {
    if (!_sprite) return;
    const float alpha = _percentage / 100.f;
    // 25% forwards gives an angle of three quarters of a turn; reversed it would be one quarter.
    const float angle = kTwoPi * (_reverseDirection ? alpha : 1 - alpha);
    const CGPoint topMid = CGPointMake(_midpoint.x, 1);
    // Rotating the top-middle point about the midpoint gives a second point on the ray whose edge
    // hit ends the sector.
    const CGPoint percentagePt = pointRotateByAngle(topMid, _midpoint, angle);

    // A midpoint on the top edge makes the sweep's ray degenerate and nothing is hit: the
    // sector then stays empty (index 0, hit at topMid) instead of reading an unset index.
    int index = 0;
    CGPoint hit = topMid;
    // At 100% all four corners are used and the fan closes on topMid itself.
    if (alpha == 1) {
        index = 4;
    } else if (alpha != 0) {
        // The top edge is split at topMid, so the sweep starts and ends on half-edges. Reversed,
        // the corners run the other way round, so the split sits at midpoint.x from the first corner.
        const float split = float(_reverseDirection ? _midpoint.x : 1 - _midpoint.x);
        float minT = FLT_MAX;
        // Five edges: i 0 and i 4 are the two halves of the top edge, and 1 to 3 are the other
        // edges.
        for (int i = 0; i <= 4; ++i) {
            CGPoint edgeA = boundaryTexCoord(int8_t(i % 4));
            CGPoint edgeB = boundaryTexCoord(int8_t((i + 3) % 4));
            if (i == 0) edgeB = pointLerp(edgeA, edgeB, split);
            if (i == 4) edgeA = pointLerp(edgeA, edgeB, split);
            float s = 0, t = 0;
            if (!pointLineIntersect(edgeA, edgeB, _midpoint, percentagePt, &s, &t)) continue;
            // The half-edges accept only hits within their segment, so a hit on the other half is
            // not counted twice.
            if ((i == 0 || i == 4) && !(s >= 0 && s <= 1)) continue;
            // The smallest non-negative t is the first edge the ray meets going out from the
            // midpoint.
            if (t >= 0 && t < minT) {
                minT = t;
                index = i;
            }
        }
        if (minT != FLT_MAX)
            hit = CGPointMake(_midpoint.x + (percentagePt.x - _midpoint.x) * minT,
                              _midpoint.y + (percentagePt.y - _midpoint.y) * minT);
    }

    // Fan order: midpoint, topMid, the index corners, then the hit, so index 2 gives 5 vertices.
    const int32_t count = index + 3;
    // With the same count the corners already set stay valid and only the hit vertex moves.
    const bool sameCount = count == _vertexDataCount;
    if (!sameCount) {
        _vertexData.resize(size_t(count));
        _vertexDataCount = count;
    }
    // Colours are set before the vertices, including any vertices the resize just added.
    updateColor();
    if (!sameCount) {
        setVertex(0, _midpoint);
        setVertex(1, topMid);
        for (int i = 0; i < index; ++i) setVertex(i + 2, boundaryTexCoord(int8_t(i)));
    }
    setVertex(count - 1, hit);
}

void VXProgressTimer::updateBar() {
    if (!_sprite) return;
    const float alpha = _percentage / 100.f;
    // With rate (1, 0) and 40%, offset is (0.2, 0.5): the width grows with progress while the
    // height stays full.
    const CGPoint offset = CGPointMake(((1 - _barChangeRate.x) + alpha * _barChangeRate.x) * 0.5,
                                       ((1 - _barChangeRate.y) + alpha * _barChangeRate.y) * 0.5);
    CGPoint min = CGPointMake(_midpoint.x - offset.x, _midpoint.y - offset.y);
    CGPoint max = CGPointMake(_midpoint.x + offset.x, _midpoint.y + offset.y);
    // Keep the rectangle inside the image by sliding it, not by shrinking it.
    auto fit = [](double& low, double& high) {
        if (low < 0) {
            high += -low;
            low = 0;
        }
        if (high > 1) {
            low -= high - 1;
            high = 1;
        }
    };
    fit(min.x, max.x);
    fit(min.y, max.y);

    if (!_reverseDirection) {
        if (_vertexData.empty()) {
            _vertexData.resize(4);
            _vertexDataCount = 4;
        }
        // Strip order: top-left, bottom-left, top-right, bottom-right.
        setVertex(0, CGPointMake(min.x, max.y));
        setVertex(1, CGPointMake(min.x, min.y));
        setVertex(2, CGPointMake(max.x, max.y));
        setVertex(3, CGPointMake(max.x, min.y));
    } else {
        if (_vertexData.empty()) {
            // Reversed, eight vertices make two strips: the image's outer edges, set only once
            // here, and the rectangle's sides, so the parts outside the rectangle are the ones
            // drawn.
            _vertexData.resize(8);
            _vertexDataCount = 8;
            setVertex(0, CGPointMake(0, 1));
            setVertex(1, CGPointMake(0, 0));
            setVertex(6, CGPointMake(1, 1));
            setVertex(7, CGPointMake(1, 0));
        }
        setVertex(2, CGPointMake(min.x, max.y));
        setVertex(3, CGPointMake(min.x, min.y));
        setVertex(4, CGPointMake(max.x, max.y));
        setVertex(5, CGPointMake(max.x, min.y));
    }
    updateColor();
}

// Drawing.

void VXProgressTimer::draw() {
    // Nothing is drawn before updateProgress has built a vertex list.
    if (_vertexData.empty() || !_sprite || !_shaderProgram) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    const _vxBlendFunc blend = _sprite->blendFunc();
    glStateBlendFunc(blend.src, blend.dst);
    glStateEnableVertexAttribs(kVXVertexAttribFlag_PosColorTex);
    VXTexture2D* texture = _sprite->texture();
    glStateBindTexture2D(texture ? texture->name() : 0);

    constexpr GLsizei stride = sizeof(_vxV2F_C4B_T2F);
    const auto* base = reinterpret_cast<const uint8_t*>(_vertexData.data());
    glVertexAttribPointer(kVXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(_vxV2F_C4B_T2F, vertices));
    glVertexAttribPointer(kVXVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(_vxV2F_C4B_T2F, texCoords));
    glVertexAttribPointer(kVXVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(_vxV2F_C4B_T2F, colors));

    if (_type == VXProgressTimerType::Radial) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, _vertexDataCount);
        ++__vxNumberOfDraws;
    } else if (!_reverseDirection) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, _vertexDataCount);
        ++__vxNumberOfDraws;
    } else {
        // The first four vertices run from the left edge to the rectangle, and the last four run
        // from the rectangle to the right edge.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, _vertexDataCount / 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, _vertexDataCount / 2);
        __vxNumberOfDraws += 2;
    }
}

std::string VXProgressTimer::description() const {
    // snprintf cuts the text to fit the 128-byte buffer.
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | Type = %d | Percentage = %.2f>", className(),
                  static_cast<const void*>(this), static_cast<int>(_type), double(_percentage));
    return text;
}
