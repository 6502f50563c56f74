#pragma once
// A rocket that rises from a removed star for 1.0 s and bursts (from the fifth star of
// a removal on). The burst is a delayed call of the board's group, so it is cancelled
// with the board; until it runs it keeps the firework alive. A firework may be launched
// again once it has burst: it keeps its particle systems and its rise for the next launch.

// STD
#include <cstdint>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

// Glintor
#include "game/board/DelayedCalls.h"

class ParticlePool;
class SoundEffect;
class VXLayer;
class VXMoveTo;
class VXParticleSystemQuad;

class Firework : public VXObject {
    VX_CLASS(Firework)

public:
    /// A firework drawing on layer, its burst scheduled in calls, its head and burst taken
    /// from the pools (headPool(), burstPool()).
    static Ref<Firework> fireworkOn(VXLayer* layer, DelayedCalls* calls, ParticlePool* heads, ParticlePool* bursts);
    /// The pools of a board's fireworks: "fireworkHead.plist" and "fireworkEffect.plist",
    /// at these z on the layer, above the board's explosions.
    static constexpr int64_t kHeadZ = 2, kBurstZ = 3;
    static Ref<ParticlePool> headPool();
    static Ref<ParticlePool> burstPool();
    /// sound = the sound singleton.
    bool init();

    /// Launches from point: sound 106, the head rises to endPoint in 1.0 s, then explosion.
    void startAt(CGPoint point);
    /// Sound 107, the burst at endPoint, the head removed.
    void explosion();

    VXLayer* layer() const { return _layer; }
    void setLayer(VXLayer* layer) { _layer = layer; }
    void setDelayedCalls(DelayedCalls* calls) { _delayedCalls = calls; }
    CGPoint endPoint() const { return _endPoint; }

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    Firework();
    ~Firework() override;

private:
    VXLayer* _layer = nullptr;  // not owned
    CGPoint _endPoint;
    SoundEffect* _sound = nullptr;  // the singleton
    Ref<VXParticleSystemQuad> _effect;
    Ref<DelayedCalls> _delayedCalls;
    Ref<ParticlePool> _heads;
    Ref<ParticlePool> _bursts;
    Ref<VXMoveTo> _rise;  // made at the first launch, set again at each
};
