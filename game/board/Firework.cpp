/*
 * Launches one rocket. startAt places a head particle system from the head pool at the launch
 * point, moves it to a random end point over 1.0 s and schedules explosion 1.0 s later through the
 * delayed-call group. explosion then puts a burst from the burst pool at that end point, which
 * removes itself when finished, and removes the head. The layer, call group and pools come from
 * fireworkOn; the sound singleton is taken in init.
 */
#include "game/board/Firework.h"

// STD
#include <algorithm>
#include <cstdlib>

// Platform
#include "platform/MainScreen.h"

// Vexel
#include "engine/actions/VXMoveBy.h"
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/runtime/VXLayer.h"

// Glintor
#include "game/board/ParticlePool.h"
#include "game/board/SoundEffect.h"

namespace {
/// random() / 2³¹ in single precision: [0, 1).
float unitRandom() { return float(random()) / 2147483648.0f; }
}  // namespace

Ref<Firework> Firework::fireworkOn(VXLayer* layer, DelayedCalls* calls, ParticlePool* heads, ParticlePool* bursts) {
    Ref<Firework> firework = vxNew<Firework>();
    firework->_layer = layer;
    firework->_delayedCalls = calls;
    firework->_heads = heads;
    firework->_bursts = bursts;
    return firework;
}

Ref<ParticlePool> Firework::headPool() { return ParticlePool::poolWithFile("fireworkHead.plist", kHeadZ); }

Ref<ParticlePool> Firework::burstPool() { return ParticlePool::poolWithFile("fireworkEffect.plist", kBurstZ); }

Firework::Firework() = default;
Firework::~Firework() = default;

bool Firework::init() {
    _sound = SoundEffect::sharedSoundEffect();
    return true;
}

void Firework::startAt(CGPoint point) {
    const bool tablet = platform::MainScreen::idiom() == platform::DeviceIdiom::Tablet;
    // Centre and spread of the burst's x, lowest burst height and least rise, by device.
    const float c = tablet ? 384 : 160, e = tablet ? 200 : 100, d = tablet ? 512 : 240, f = tablet ? 120 : 70;
    const float r1 = unitRandom();
    const float r2 = unitRandom();
    const float height = d + e * r2;
    // x lies in [c − e, c + e); y is the higher of d + e·r2 and f above the launch point. On a
    // phone with r1 = 0.5, r2 = 0 and point.y = 200, the end is (160, max(270, 240)) = (160, 270).
    _endPoint = {c + e * (2 * r1 - 1), std::max(double(float(point.y) + f), double(height))};

    _effect = _heads->systemOn(_layer, point);
    if (_effect && _layer) {
        // A rise kept from an earlier launch is aimed at the new end point instead of being
        // rebuilt.
        if (_rise)
            _rise->initWithDuration(1.0, _endPoint);
        else
            _rise = VXMoveTo::actionWithDuration(1.0, _endPoint);
        _effect->runAction(_rise.get());
    }
    _sound->playSound(106);
    // The pending call keeps the firework alive until it bursts.
    if (_delayedCalls) _delayedCalls->perform(1.0, this, vx_selector(Firework, explosion));
}

void Firework::explosion() {
    _sound->playSound(107);
    if (VXParticleSystemQuad* burst = _layer ? _bursts->systemOn(_layer, _endPoint) : nullptr)
        burst->setAutoRemoveOnFinish(true);
    if (_effect) {
        _effect->removeFromParentAndCleanup(true);
        _effect = nullptr;
    }
}
