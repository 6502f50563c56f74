/*
 * Keeps a ribbon of recorded points in parallel arrays sized once by initWithFade: per point a
 * position, a life, two strip vertices, two texture coordinates and eight colour bytes.
 * setPosition only stores the head. Each scheduled update first runs fadePoints, which lowers
 * every life and shifts the survivors down. headIsNewPoint then decides whether the head is
 * appended, and the strip vertices and v coordinates are refreshed. draw passes the arrays to GL
 * directly as client-side attribute arrays.
 */
#include "engine/extras/VXMotionStreak.h"

// STD
#include <cmath>

// Vexel
#include "engine/extras/vxVertex.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/Log.h"

namespace {

double distanceSquared(CGPoint a, CGPoint b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

VXMotionStreak* VXMotionStreak::streakWithFade(float fade, float minSeg, float stroke, _vxColor3B color,
                                               const std::string& path) {
    return vxCreate<VXMotionStreak>(
        [&](VXMotionStreak& streak) { return streak.initWithFade(fade, minSeg, stroke, color, path); });
}

VXMotionStreak* VXMotionStreak::streakWithFade(float fade, float minSeg, float stroke, _vxColor3B color,
                                               VXTexture2D* texture) {
    return vxCreate<VXMotionStreak>(
        [&](VXMotionStreak& streak) { return streak.initWithFade(fade, minSeg, stroke, color, texture); });
}

bool VXMotionStreak::initWithFade(float fade, float minSeg, float stroke, _vxColor3B color, const std::string& path) {
    // The cache logs the file it cannot read; a streak without its texture draws nothing useful.
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addImage(path);
    return texture && initWithFade(fade, minSeg, stroke, color, texture);
}

bool VXMotionStreak::initWithFade(float fade, float minSeg, float stroke, _vxColor3B color, VXTexture2D* texture) {
    // A fade of 0 would make the fade delta infinite, a negative one points that never die,
    // and a huge one arrays of billions of points.
    if (!(fade > 0 && fade <= kVXMotionStreakMaxFade)) {
        logLine("VXMotionStreak: refusing a fade of %g s (0 … %g)", double(fade), double(kVXMotionStreakMaxFade));
        return false;
    }
    if (!VXNodeRGBA::init()) return false;
    // The base setPosition is called directly because this class's override only records the head;
    // the node itself stays at the origin with a zero anchor.
    VXNode::setPosition(CGPointZero);
    setAnchorPoint(CGPointZero);
    setIgnoreAnchorPointForPosition(true);

    _startingPositionInitialized = false;
    _positionR = CGPointZero;
    _fastMode = true;
    // −1 selects stroke / 5, e.g. stroke 10 gives 2 points; only the square is kept, since it is
    // compared with squared distances.
    const float segment = minSeg == -1 ? stroke / 5 : minSeg;
    _minSeg = segment * segment;
    _stroke = stroke;
    _fadeDelta = 1 / fade;
    // Example: fade 0.5 gives 30 + 2 = 32 points, hence 64 strip vertices, 64 texture coordinates
    // and 256 colour bytes.
    _maxPoints = uint64_t(int(fade * 60.f)) + 2;
    _nuPoints = _previousNuPoints = 0;

    _pointState.assign(_maxPoints, 0);
    _pointVertexes.assign(_maxPoints, CGPointZero);
    _vertices.assign(_maxPoints * 2, {});
    _texCoords.assign(_maxPoints * 2, {});
    _colorPointer.assign(_maxPoints * 8, 0);

    _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor));
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

void VXMotionStreak::setPosition(CGPoint position) {
    _startingPositionInitialized = true;
    _positionR = position;
}

void VXMotionStreak::setTexture(VXTexture2D* texture) { _texture = texture; }

void VXMotionStreak::setPointColor(uint64_t i, _vxColor3B color, uint8_t alpha) {
    // Eight bytes per point: the RGBA of each of its two strip vertices.
    uint8_t* bytes = &_colorPointer[i * 8];
    for (int vertex = 0; vertex < 2; ++vertex, bytes += 4) {
        bytes[0] = color.r;
        bytes[1] = color.g;
        bytes[2] = color.b;
        bytes[3] = alpha;
    }
}

void VXMotionStreak::tintWithColor(_vxColor3B color) {
    setColor(color);
    // Byte 3 holds the point's current alpha, so the fade survives the recolour.
    for (uint64_t i = 0; i < _nuPoints; ++i) setPointColor(i, color, _colorPointer[i * 8 + 3]);
}

void VXMotionStreak::fadePoints(double delta) {
    uint64_t dropped = 0;
    for (uint64_t i = 0; i < _nuPoints; ++i) {
        // Example: lives {0.02, 0.5, 0.8} and delta 0.03 drop the first point; the others move to
        // slots 0 and 1 with alphas 119 and 196, and _nuPoints becomes 2.
        _pointState[i] = float(_pointState[i] - delta);
        if (_pointState[i] <= 0) {
            ++dropped;
            continue;
        }
        // to trails i by the number dropped so far, so survivors keep their order; texture
        // coordinates are not moved because update rebuilds them whenever the count changes.
        const uint64_t to = i - dropped;
        if (dropped > 0) {
            _pointState[to] = _pointState[i];
            _pointVertexes[to] = _pointVertexes[i];
            _vertices[to * 2] = _vertices[i * 2];
            _vertices[to * 2 + 1] = _vertices[i * 2 + 1];
            for (int byte = 0; byte < 8; ++byte) _colorPointer[to * 8 + byte] = _colorPointer[i * 8 + byte];
        }
        const auto alpha = uint8_t(int(_pointState[to] * 255));
        _colorPointer[to * 8 + 3] = _colorPointer[to * 8 + 7] = alpha;
    }
    _nuPoints -= dropped;
}

bool VXMotionStreak::headIsNewPoint() const {
    if (_nuPoints >= _maxPoints) return false;
    // Not finite, the head would poison every later strip vertex.
    if (!std::isfinite(_positionR.x) || !std::isfinite(_positionR.y)) return false;
    if (_nuPoints == 0) return true;
    const double fromLast = distanceSquared(_pointVertexes[_nuPoints - 1], _positionR);
    // On the last point, the head has no direction even when no minimum segment is set.
    if (fromLast == 0 || fromLast < _minSeg) return false;
    // With _minSeg 4 (a segment of 2), the head must be at least 2 from the last point and,
    // squared, at least 8 (about 2.83) from the one before.
    return _nuPoints < 2 || distanceSquared(_pointVertexes[_nuPoints - 2], _positionR) >= 2 * double(_minSeg);
}

void VXMotionStreak::update(double dt) {
    if (!_startingPositionInitialized) return;
    // delta is dt / fade: at fade 0.5 and dt 1/60 each point loses 1/30 of its life, so it lasts
    // 30 updates.
    fadePoints(dt * _fadeDelta);

    if (headIsNewPoint()) {
        const uint64_t index = _nuPoints;
        _pointVertexes[index] = _positionR;
        _pointState[index] = 1;
        setPointColor(index, _displayedColor, 255);
        // The first point gets its strip vertices only when the second arrives, so both are
        // computed together then; afterwards only the new point's pair is.
        if (_fastMode && index > 0) {
            if (index == 1)
                vertexLineToPolygon(_pointVertexes.data(), _stroke, _vertices.data(), 0, 2);
            else
                vertexLineToPolygon(_pointVertexes.data(), _stroke, _vertices.data(), uint32_t(index), 1);
        }
        ++_nuPoints;
    }
    // Slow mode recomputes the whole strip every update, including after points were dropped.
    if (!_fastMode) vertexLineToPolygon(_pointVertexes.data(), _stroke, _vertices.data(), 0, uint32_t(_nuPoints));

    // v runs from 0 at the oldest point in steps of 1/n: with 4 points it is 0, 0.25, 0.5, 0.75.
    if (_nuPoints > 0 && _previousNuPoints != _nuPoints) {
        const float step = 1.f / float(_nuPoints);
        for (uint64_t i = 0; i < _nuPoints; ++i) {
            _texCoords[i * 2] = {0, float(i) * step};
            _texCoords[i * 2 + 1] = {1, float(i) * step};
        }
        _previousNuPoints = _nuPoints;
    }
}

void VXMotionStreak::draw() {
    // Two points give the first quad of the strip; fewer draw nothing.
    if (_nuPoints <= 1 || !_shaderProgram) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    glStateEnableVertexAttribs(kVXVertexAttribFlag_PosColorTex);
    glStateBlendFunc(_blendFunc.src, _blendFunc.dst);
    glStateBindTexture2D(_texture ? _texture->name() : 0);
    // Stride 0: each array is tightly packed, two floats per position and texture coordinate and
    // four normalised bytes per colour, two vertices per point.
    glVertexAttribPointer(kVXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, _vertices.data());
    glVertexAttribPointer(kVXVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, _texCoords.data());
    glVertexAttribPointer(kVXVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, _colorPointer.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(_nuPoints * 2));
    ++__vxNumberOfDraws;
}
