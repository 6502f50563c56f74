#pragma once
// Eleven ready-made emitters (fireworks, fire, sun, galaxy, flower, meteor, spiral,
// explosion, smoke, snow, rain), each a quad system textured with "fire.png" and placed
// on the director's window. init() uses the default capacity; initWithTotalParticles
// scales the emission rate with the capacity given (snow and rain keep fixed rates).
// All eleven share one table-driven set-up; the classes differ only in their row.

// STD
#include <cstdint>

// Vexel
#include "engine/graphics/VXParticleSystemQuad.h"

/// One preset's values; positions are fractions of the window plus an offset in points.
struct VXParticlePreset;

/// The common body of the presets: init with the default capacity, set-up from the row.
class VXParticlePresetSystem : public VXParticleSystemQuad {
public:
    bool init() override;
    bool initWithTotalParticles(uint64_t numberOfParticles) override;

protected:
    VXParticlePresetSystem() = default;
    /// The class's row of the preset table.
    virtual const VXParticlePreset& preset() const = 0;
};

#define VX_PARTICLE_PRESET(Name)                                    \
    class Name : public VXParticlePresetSystem {                    \
        VX_CLASS(Name)                                              \
                                                                    \
    public:                                                         \
        static Name* node() { return vxCreate<Name>(); }            \
                                                                    \
    protected:                                                      \
        Name() = default;                                           \
        const VXParticlePreset& preset() const override;            \
    };

/// 1500 particles rising and falling under gravity from the centre.
VX_PARTICLE_PRESET(VXParticleFireworks)
/// 250 additive particles rising from near the bottom.
VX_PARTICLE_PRESET(VXParticleFire)
/// 350 additive particles around the centre.
VX_PARTICLE_PRESET(VXParticleSun)
/// 200 additive blue particles spiralling in.
VX_PARTICLE_PRESET(VXParticleGalaxy)
/// 250 additive particles in a flower.
VX_PARTICLE_PRESET(VXParticleFlower)
/// 150 additive particles streaking up-left.
VX_PARTICLE_PRESET(VXParticleMeteor)
/// 500 particles in a tight spiral.
VX_PARTICLE_PRESET(VXParticleSpiral)
/// 700 particles emitted within 0.1 s, then stopped.
VX_PARTICLE_PRESET(VXParticleExplosion)
/// 200 grey particles rising from the bottom.
VX_PARTICLE_PRESET(VXParticleSmoke)
/// 700 white particles falling slowly across the window.
VX_PARTICLE_PRESET(VXParticleSnow)
/// 1000 blue streaks falling across the window.
VX_PARTICLE_PRESET(VXParticleRain)

#undef VX_PARTICLE_PRESET
