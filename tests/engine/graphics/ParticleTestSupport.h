#pragma once
// Header-only helpers the particle tests share: emitters with fixed (variance-free)
// parameters, a recorder of the per-particle hook, and embedded-image list values.

// STD
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// zlib
#include <zlib.h>

// Vexel
#include "engine/graphics/VXParticleSystem.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXScheduler.h"
#include "platform/PropertyList.h"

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

/// Base64 text of bytes (standard alphabet, "=" padding).
inline std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? alphabet[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

/// zlib-compressed bytes.
inline std::vector<uint8_t> deflate(const std::vector<uint8_t>& bytes) {
    uLongf length = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> out(length);
    compress2(out.data(), &length, bytes.data(), uLong(bytes.size()), 9);
    out.resize(length);
    return out;
}

/// The smallest list that makes a system: capacity, life, and a texture entry if given.
inline platform::PropertyList minimalList(int64_t maxParticles) {
    platform::PropertyList list = platform::PropertyList::newDictionary();
    list.set("maxParticles", platform::PropertyList::ofInteger(maxParticles));
    list.set("particleLifespan", platform::PropertyList::ofReal(1));
    return list;
}

}  // namespace particle_test
