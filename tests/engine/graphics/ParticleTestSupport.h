#pragma once
// Header-only helpers the particle tests share: emitters with fixed (variance-free)
// parameters, a recorder of the per-particle hook, and embedded-image list values.

// STD
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Vexel
#include "engine/graphics/VXParticleSystem.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXScheduler.h"
#include "platform/PropertyList.h"
#include "tests/support/DataEncoding.h"

namespace particle_test {

/// Systems schedule their update, and the scheduler keeps them alive: tests that never clean
/// their systems up drop every entry before ending the director, or the pair would leak.
inline void endDirector() {
    VXDirector::sharedDirector()->scheduler()->unscheduleAll();
    VXDirector::purgeSharedDirector();
}

/// A base system that keeps the screen positions its hook is given, per update.
class Recorder : public VXParticleSystem {
    VX_CLASS(Recorder)

public:
    static Ref<Recorder> make(uint64_t capacity) {
        return vxNew<Recorder>([&](Recorder& r) { return r.initWithTotalParticles(capacity); });
    }
    void update(double dt) override {
        seen.clear();
        VXParticleSystem::update(dt);
    }
    void updateQuadWithParticle(sVXParticle*, CGPoint newPosition) override { seen.push_back(newPosition); }

    std::vector<CGPoint> seen;
};

/// Particles that live long, stand still at the emitter and never vary.
template <class System>
void makeSteady(System& system, float rate, float life = 100) {
    system.setEmissionRate(rate);
    system.setLife(life);
    system.setDuration(kVXParticleDurationInfinity);
    system.setStartSize(8);
    system.setEndSize(kVXParticleStartSizeEqualToEndSize);
    system.setStartColor({1, 1, 1, 1});
    system.setEndColor({1, 1, 1, 1});
}

using test_encoding::base64;

/// zlib-compressed bytes.
inline std::vector<uint8_t> deflate(const std::vector<uint8_t>& bytes) { return test_encoding::deflated(bytes); }

/// The smallest list that makes a system: capacity, life, and a texture entry if given.
inline platform::PropertyList minimalList(int64_t maxParticles) {
    platform::PropertyList list = platform::PropertyList::newDictionary();
    list.set("maxParticles", platform::PropertyList::ofInteger(maxParticles));
    list.set("particleLifespan", platform::PropertyList::ofReal(1));
    return list;
}

}  // namespace particle_test
