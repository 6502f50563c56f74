/*
 * Computes each grid effect's vertices from its progress t. Most effects walk the mesh through
 * deformVertices and adjust each vertex from its position or grid indices, with strength() as the
 * amplitude times the rate. The flips instead read the four original corners and write them back
 * with setVertex, and the lens recomputes only after start or a move has marked it dirty.
 */
#include "engine/effects/VXGrid3DEffects.h"

// STD
#include <algorithm>
#include <cmath>

// Vexel
#include "engine/effects/vxEffectRandom.h"
#include "engine/base/VXException.h"

namespace {

/// The length of (dx, dy) in single precision.
float length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

}  // namespace

// Waves3D

void VXWaves3D::update(double t) {
    const float a = strength();
    // The phase grows with x + y, so the crests run diagonally across the picture.
    deformVertices([&](uint64_t, uint64_t, _vxVertex3F& v) { v.z += vxWaveSine(t, _waves, (v.x + v.y) * 0.01f) * a; });
}

// FlipX3D, FlipY3D

VXFlipX3D* VXFlipX3D::actionWithDuration(double duration) {
    return vxCreate<VXFlipX3D>([&](VXFlipX3D& a) { return a.initWithDuration(duration); });
}

bool VXFlipX3D::initWithDuration(double duration) { return VXGridAction::initWithDuration(duration, {1, 1}); }

bool VXFlipX3D::initWithSize(CGSize gridSize, double duration) {
    if (gridSize.width != 1 || gridSize.height != 1) throw VXException("FlipX3D", "Grid size must be (1,1)");
    return VXGridAction::initWithDuration(duration, gridSize);
}

VXGrid3DAction* VXFlipX3D::copy() const {
    return vxCreate<VXFlipX3D>([&](VXFlipX3D& a) { return a.initWithSize(_gridSize, _duration); });
}

void VXFlipX3D::update(double t) {
    VXGrid3D* grid = targetGrid<VXGrid3D>();
    if (!grid) return;
    const bool y = alongY();
    auto coordinate = [y](_vxVertex3F& v) -> float& { return y ? v.y : v.x; };
    // Corner (line, k): column line for x, row line for y.
    auto corner = [y](int line, int k) { return y ? CGPoint{double(k), double(line)} : CGPoint{double(line), double(k)}; };
    _vxVertex3F far = grid->originalVertex({1, 1}), near = grid->originalVertex({0, 0});
    const float a = coordinate(far), b = coordinate(near);
    const int moving = a > b ? 0 : 1;
    const float edge = a > b ? a : b;
    // d grows from 0 at t 0 to edge at t 1: with edge 100 and t 0.5 it is 100 − 100·cos(π/4) ≈
    // 29.3. The z lift dz peaks mid-flip at floor(100·1/4) = 25.
    const float d = edge - edge * std::cos(static_cast<float>(M_PI * t / 2));
    const float dz = std::fabs(std::floor(edge * std::sin(static_cast<float>(M_PI * t)) / 4.0f));
    for (int line = 0; line < 2; ++line) {
        for (int k = 0; k < 2; ++k) {
            const CGPoint p = corner(line, k);
            _vxVertex3F v = grid->originalVertex(p);
            // The moving line is placed at d and raised, while the other line is pulled back by d
            // and lowered, so at t 1 the two lines have swapped places.
            if (line == moving) {
                coordinate(v) = d;
                v.z += dz;
            } else {
                coordinate(v) -= d;
                v.z -= dz;
            }
            grid->setVertex(p, v);
        }
    }
}

VXFlipY3D* VXFlipY3D::actionWithDuration(double duration) {
    return vxCreate<VXFlipY3D>([&](VXFlipY3D& a) { return a.initWithDuration(duration); });
}

VXGrid3DAction* VXFlipY3D::copy() const {
    return vxCreate<VXFlipY3D>([&](VXFlipY3D& a) { return a.initWithSize(_gridSize, _duration); });
}

// Lens3D

VXLens3D* VXLens3D::actionWithDuration(double duration, CGSize gridSize, CGPoint position, float radius) {
    return vxCreate<VXLens3D>([&](VXLens3D& a) { return a.initWithDuration(duration, gridSize, position, radius); });
}

bool VXLens3D::initWithDuration(double duration, CGSize gridSize, CGPoint position, float radius) {
    if (!VXGridAction::initWithDuration(duration, gridSize)) return false;
    // Resetting _position first makes setPosition's equality check compare against (−1, −1) rather
    // than against any earlier value.
    _position = {-1, -1};
    setPosition(position);
    _radius = radius;
    _lensEffect = 0.7f;
    _dirty = true;
    return true;
}

VXLens3D* VXLens3D::copy() const { return actionWithDuration(_duration, _gridSize, _position, _radius); }

void VXLens3D::startWithTarget(VXObject* target) {
    VXGrid3DAction::startWithTarget(target);
    _dirty = true;
}

void VXLens3D::setPosition(CGPoint position) {
    if (position.x == _position.x && position.y == _position.y) return;
    _position = position;
    _dirty = true;
}

void VXLens3D::update(double) {
    // Only a dirty lens touches the mesh. _dirty clears at the end, so later updates return at
    // once until start or setPosition marks the lens again.
    if (!_dirty) return;
    deformVertices([&](uint64_t, uint64_t, _vxVertex3F& v) {
        const float d = length(static_cast<float>(_position.x - v.x), static_cast<float>(_position.y - v.y));
        if (d < _radius && d > 0) {
            float p = (_radius - d) / _radius;
            if (p == 0) p = 0.001f;
            // exp(log p · e) is p to the power e, scaled by the radius. With radius 100, d 50 and
            // effect 0.7, p is 0.5, r ≈ 61.6 and the z lift ≈ 43.1; the centre vertex (d 0) is
            // skipped.
            const float r = std::exp(std::log(p) * _lensEffect) * _radius;
            v.z += r * _lensEffect;
        }
    });
    _dirty = false;
}

// Ripple3D

VXRipple3D* VXRipple3D::actionWithDuration(double duration, CGSize gridSize, CGPoint position, float radius,
                                           int64_t waves, float amplitude) {
    return vxCreate<VXRipple3D>(
        [&](VXRipple3D& a) { return a.initWithDuration(duration, gridSize, position, radius, waves, amplitude); });
}

bool VXRipple3D::initWithDuration(double duration, CGSize gridSize, CGPoint position, float radius, int64_t waves,
                                  float amplitude) {
    if (!initWithAmplitude(duration, gridSize, amplitude)) return false;
    _position = position;
    _radius = radius;
    _waves = waves;
    return true;
}

VXRipple3D* VXRipple3D::copy() const {
    return actionWithDuration(_duration, _gridSize, _position, _radius, _waves, _amplitude);
}

void VXRipple3D::update(double t) {
    const float a = strength();
    const double turns = 2 * M_PI * t * static_cast<double>(_waves);
    deformVertices([&](uint64_t, uint64_t, _vxVertex3F& v) {
        const float d = length(static_cast<float>(_position.x - v.x), static_cast<float>(_position.y - v.y));
        if (d < _radius) {
            const float r = _radius - d;
            // Strength falls off with the square of the remaining distance: radius 100 and d 40
            // give r 60 and fade 0.36. Vertices at or beyond the radius do not move.
            const float fade = std::pow(r / _radius, 2.0f);
            v.z += std::sin(static_cast<float>(turns + static_cast<double>(r * 0.1f))) * a * fade;
        }
    });
}

// Shaky3D

VXShaky3D* VXShaky3D::actionWithDuration(double duration, CGSize gridSize, int32_t range, bool shakeZ) {
    return vxCreate<VXShaky3D>([&](VXShaky3D& a) { return a.initWithDuration(duration, gridSize, range, shakeZ); });
}

bool VXShaky3D::initWithDuration(double duration, CGSize gridSize, int32_t range, bool shakeZ) {
    if (!VXGridAction::initWithDuration(duration, gridSize)) return false;
    _randrange = range;
    _shakeZ = shakeZ;
    return true;
}

VXShaky3D* VXShaky3D::copy() const { return actionWithDuration(_duration, _gridSize, _randrange, _shakeZ); }

void VXShaky3D::update(double) {
    // New offsets are drawn at every update, in the order x, then y, then z.
    deformVertices([&](uint64_t, uint64_t, _vxVertex3F& v) {
        v.x += vxEffectOffset(_randrange);
        v.y += vxEffectOffset(_randrange);
        if (_shakeZ) v.z += vxEffectOffset(_randrange);
    });
}

// Liquid

void VXLiquid::update(double t) {
    const float a = strength();
    const uint64_t w = columns(), h = rows();
    deformVertices([&](uint64_t i, uint64_t j, _vxVertex3F& v) {
        if (i == 0 || j == 0 || i >= w || j >= h) return;  // the border stays
        const float x = v.x, y = v.y;
        // Both sways read x and y as they were before either write; the x sway takes its phase
        // from x and the y sway from y.
        v.x = x + vxWaveSine(t, _waves, x * 0.01f) * a;
        v.y = y + vxWaveSine(t, _waves, y * 0.01f) * a;
    });
}

// Waves

VXWaves* VXWaves::actionWithDuration(double duration, CGSize gridSize, uint64_t waves, float amplitude,
                                     bool horizontal, bool vertical) {
    return vxCreate<VXWaves>([&](VXWaves& a) {
        return a.initWithDuration(duration, gridSize, waves, amplitude, horizontal, vertical);
    });
}

bool VXWaves::initWithDuration(double duration, CGSize gridSize, uint64_t waves, float amplitude, bool horizontal,
                               bool vertical) {
    if (!initWithAmplitude(duration, gridSize, amplitude)) return false;
    _waves = waves;
    _horizontal = horizontal;
    _vertical = vertical;
    return true;
}

VXWaves* VXWaves::copy() const {
    return actionWithDuration(_duration, _gridSize, _waves, _amplitude, _horizontal, _vertical);
}

void VXWaves::update(double t) {
    const float a = strength();
    deformVertices([&](uint64_t, uint64_t, _vxVertex3F& v) {
        // The two flags are independent: vertical moves x by a phase taken from y, and horizontal
        // moves y by a phase taken from x. With both off the mesh does not move.
        if (_vertical) v.x += vxWaveSine(t, _waves, v.y * 0.01f) * a;
        if (_horizontal) v.y += vxWaveSine(t, _waves, v.x * 0.01f) * a;
    });
}

// Twirl

VXTwirl* VXTwirl::actionWithDuration(double duration, CGSize gridSize, CGPoint position, uint64_t twirls,
                                     float amplitude) {
    return vxCreate<VXTwirl>(
        [&](VXTwirl& a) { return a.initWithDuration(duration, gridSize, position, twirls, amplitude); });
}

bool VXTwirl::initWithDuration(double duration, CGSize gridSize, CGPoint position, uint64_t twirls, float amplitude) {
    if (!initWithAmplitude(duration, gridSize, amplitude)) return false;
    _position = position;
    _twirls = twirls;
    return true;
}

VXTwirl* VXTwirl::copy() const { return actionWithDuration(_duration, _gridSize, _position, _twirls, _amplitude); }

void VXTwirl::update(double t) {
    const float amp = 0.1f * _amplitude * _amplitudeRate;
    // cos(π/2 + θ) equals −sin θ, so the turn is 0 at t 0 and goes through a full cycle twirls
    // times over the duration.
    const float turn = std::cos(static_cast<float>(M_PI / 2 + 2 * M_PI * t * static_cast<double>(_twirls)));
    const auto cx = static_cast<float>(_position.x), cy = static_cast<float>(_position.y);
    const double midX = _gridSize.width / 2, midY = _gridSize.height / 2;
    deformVertices([&](uint64_t i, uint64_t j, _vxVertex3F& v) {
        // Distance is measured in grid cells from the grid's middle, not in points from position:
        // in a 10 × 10 grid, vertex (10, 5) is 5 cells out.
        const float d = length(static_cast<float>(double(i) - midX), static_cast<float>(double(j) - midY));
        const float a = d * turn * amp;
        const float s = std::sin(a), c = std::cos(a);
        const float dx = v.x - cx, dy = v.y - cy;
        // Rotates (dx, dy) about position by −a.
        v.x = cx + s * dy + c * dx;
        v.y = cy + c * dy - s * dx;
    });
}

// PageTurn3D

void VXPageTurn3D::update(double t) {
    // ay stays at −100 until t 0.25 and then drops: at t 1, tt 0.75 gives −100 − 281.25 = −381.25.
    const auto tt = static_cast<float>(std::max(t - 0.25, 0.0));
    const float ay = -100.0f - 500.0f * tt * tt;
    const float halfPi = 1.5707964f;
    // theta falls as π/2·(1 − √t), from π/2 at t 0 to 0 at t 1; at t 0.25 it is π/4.
    const float theta = halfPi - std::sqrt(static_cast<float>(t)) * halfPi;
    const float sinTheta = std::sin(theta), cosTheta = std::cos(theta);
    deformVertices([&](uint64_t, uint64_t, _vxVertex3F& v) {
        const float bigR = std::sqrt(v.x * v.x + (v.y - ay) * (v.y - ay));
        if (sinTheta <= 0) {
            // Edge-on: the limit of the curl as sin θ → 0 (r → 0, β → ∞).
            v = {0, bigR + ay, 0.5f};
            return;
        }
        const float r = bigR * sinTheta;
        // Each vertex is placed by bigR, its distance from (0, ay), and its angle alpha. At t
        // 0.25, vertex (0, 0) has bigR 100, alpha 0 and beta 0, so it stays at (0, 0) with z
        // raised to the 0.5 floor.
        const float alpha = std::asin(v.x / bigR);
        const float beta = alpha / sinTheta;
        const float cosBeta = std::cos(beta);
        v.x = beta <= static_cast<float>(M_PI) ? r * std::sin(beta) : 0;
        v.y = bigR + ay - r * (1 - cosBeta) * sinTheta;
        v.z = std::max(r * (1 - cosBeta) * cosTheta / 7, 0.5f);
    });
}
