/*
 * Configures the preset emitters from one constant row per class. Each class's preset(), defined
 * by VX_PRESET_ROW, builds its row once as a function-local static. initWithTotalParticles copies
 * that row into the quad system in a fixed order: base init, physics, window-based position, life
 * and size, emission rate, colours, then texture and blending. Positions are resolved against the
 * director's window size at init time.
 */
#include "engine/graphics/VXParticleExamples.h"

// Vexel
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"

namespace {

/// How a preset's emission rate follows its capacity.
enum class RateRule { PerLife, PerDuration, Fixed };

/// A point on the window: fraction of its size plus an offset in points.
struct WindowPoint {
    // fx and fy scale the window size; ox and oy are added in points.
    double fx, fy, ox, oy;
    // Example: a 480×320 window and Fire's position {0.5, 0, 0, 60} give (240, 60). Its variance
    // {0, 0, 40, 20} gives (40, 20) whatever the window size.
    CGPoint on(CGSize window) const { return CGPointMake(window.width * fx + ox, window.height * fy + oy); }
};

constexpr WindowPoint kCentre{0.5, 0.5, 0, 0};
constexpr WindowPoint kNone{0, 0, 0, 0};

}  // namespace

// The rows fill this struct positionally, so any field added or reordered here shifts the meaning
// of every VX_PRESET_ROW argument after it.
struct VXParticlePreset {
    uint64_t capacity;
    float duration;
    CGPoint gravity;
    float speed, speedVar, radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar;
    float angle, angleVar;
    WindowPoint position, posVar;
    float life, lifeVar, startSize, startSizeVar;
    RateRule rateRule;
    float fixedRate;
    _vxColor4F startColor, startColorVar, endColor, endColorVar;
    bool additive;
    /// The sun sets its blending before its texture, which then keeps colours unpremultiplied.
    bool additiveBeforeTexture;
};

namespace {

constexpr _vxColor4F kClear{0, 0, 0, 0};
constexpr _vxColor4F kBlack{0, 0, 0, 1};

}  // namespace

// Defines each class's preset() override with its row built on first call.
#define VX_PRESET_ROW(Name, ...) \
    const VXParticlePreset& Name::preset() const { static const VXParticlePreset row{__VA_ARGS__}; return row; }

// clang-format off
VX_PRESET_ROW(VXParticleFireworks, 1500, -1, {0, -90}, 180, 50, 0, 0, 0, 0, 90, 20, kCentre, kNone, 3.5f, 1, 8, 2,
              RateRule::PerLife, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.2f},
              {0.1f, 0.1f, 0.1f, 0.2f}, false, false)
VX_PRESET_ROW(VXParticleFire, 250, -1, {0, 0}, 60, 20, 0, 0, 0, 0, 90, 10, {0.5, 0, 0, 60}, {0, 0, 40, 20}, 3, 0.25f,
              54, 10, RateRule::PerLife, 0, {0.76f, 0.25f, 0.12f, 1}, kClear, kBlack, kClear, true, false)
VX_PRESET_ROW(VXParticleSun, 350, -1, {0, 0}, 20, 5, 0, 0, 0, 0, 90, 360, kCentre, kNone, 1, 0.5f, 30, 10,
              RateRule::PerLife, 0, {0.76f, 0.25f, 0.12f, 1}, kClear, kBlack, kClear, true, true)
VX_PRESET_ROW(VXParticleGalaxy, 200, -1, {0, 0}, 60, 10, -80, 0, 80, 0, 90, 360, kCentre, kNone, 4, 1, 37, 10,
              RateRule::PerLife, 0, {0.12f, 0.25f, 0.76f, 1}, kClear, kBlack, kClear, true, false)
VX_PRESET_ROW(VXParticleFlower, 250, -1, {0, 0}, 80, 10, -60, 0, 15, 0, 90, 360, kCentre, kNone, 4, 1, 30, 10,
              RateRule::PerLife, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, kBlack, kClear, true, false)
VX_PRESET_ROW(VXParticleMeteor, 150, -1, {-200, 200}, 15, 5, 0, 0, 0, 0, 90, 360, kCentre, kNone, 2, 1, 60, 10,
              RateRule::PerLife, 0, {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0.2f, 0.1f}, kBlack, kClear, true, false)
VX_PRESET_ROW(VXParticleSpiral, 500, -1, {0, 0}, 150, 0, -380, 0, 45, 0, 90, 0, kCentre, kNone, 12, 0, 20, 0,
              RateRule::PerLife, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 1},
              {0.5f, 0.5f, 0.5f, 0}, false, false)
VX_PRESET_ROW(VXParticleExplosion, 700, 0.1f, {0, 0}, 70, 40, 0, 0, 0, 0, 90, 360, kCentre, kNone, 5, 2, 15, 10,
              RateRule::PerDuration, 0, {0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0},
              {0.5f, 0.5f, 0.5f, 0}, false, false)
VX_PRESET_ROW(VXParticleSmoke, 200, -1, {0, 0}, 25, 10, 0, 0, 0, 0, 90, 5, {0.5, 0, 0, 0}, {0, 0, 20, 0}, 4, 1, 60,
              10, RateRule::PerLife, 0, {0.8f, 0.8f, 0.8f, 1}, {0.02f, 0.02f, 0.02f, 0}, kBlack, kClear, false, false)
VX_PRESET_ROW(VXParticleSnow, 700, -1, {0, -1}, 5, 1, 0, 1, 0, 1, -90, 5, {0.5, 1, 0, 10}, {0.5, 0, 0, 0}, 45, 15, 10,
              5, RateRule::Fixed, 10, {1, 1, 1, 1}, kClear, {1, 1, 1, 0}, kClear, false, false)
VX_PRESET_ROW(VXParticleRain, 1000, -1, {10, -10}, 130, 30, 0, 1, 0, 1, -90, 5, {0.5, 1, 0, 0}, {0.5, 0, 0, 0}, 4.5f, 0,
              4, 2, RateRule::Fixed, 20, {0.7f, 0.8f, 1, 1}, kClear, {0.7f, 0.8f, 1, 0.5f}, kClear, false, false)
// clang-format on

#undef VX_PRESET_ROW

bool VXParticlePresetSystem::init() { return initWithTotalParticles(preset().capacity); }

// The row is fetched before the base init, but its values are applied only after that init
// succeeds.
bool VXParticlePresetSystem::initWithTotalParticles(uint64_t numberOfParticles) {
    const VXParticlePreset& row = preset();
    if (!VXParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    // For those rows this is the only place blending is set.
    if (row.additiveBeforeTexture) setBlendAdditive(true);

    _duration = row.duration;
    setEmitterMode(kVXParticleModeGravity);
    setGravity(row.gravity);
    setSpeed(row.speed);
    setSpeedVar(row.speedVar);
    setRadialAccel(row.radialAccel);
    setRadialAccelVar(row.radialAccelVar);
    setTangentialAccel(row.tangentialAccel);
    setTangentialAccelVar(row.tangentialAccelVar);
    _angle = row.angle;
    _angleVar = row.angleVar;

    // The window size is read once, so a later resize does not move the emitter.
    const CGSize window = VXDirector::sharedDirector()->winSize();
    setPosition(row.position.on(window));
    _posVar = row.posVar.on(window);

    _life = row.life;
    _lifeVar = row.lifeVar;
    _startSize = row.startSize;
    _startSizeVar = row.startSizeVar;
    _endSize = kVXParticleStartSizeEqualToEndSize;
    // Example: Fireworks at its default 1500 with life 3.5 emits about 428.6. Passing 3000 doubles
    // that. Explosion gives 700 / 0.1 = 7000, and Snow stays at 10 for any capacity.
    switch (row.rateRule) {
        case RateRule::PerLife: _emissionRate = float(_totalParticles) / _life; break;
        case RateRule::PerDuration: _emissionRate = float(_totalParticles) / _duration; break;
        case RateRule::Fixed: _emissionRate = row.fixedRate; break;
    }

    _startColor = row.startColor;
    _startColorVar = row.startColorVar;
    _endColor = row.endColor;
    _endColorVar = row.endColorVar;

    // The texture comes from the shared cache, so every preset shares one loaded image.
    setTexture(VXTextureCache::sharedTextureCache()->addImage("fire.png"));
    // Blending is applied after the texture for every row except those that set it at the start.
    if (!row.additiveBeforeTexture) setBlendAdditive(row.additive);
    return true;
}
