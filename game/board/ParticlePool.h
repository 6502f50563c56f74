#pragma once
// The particle systems of one list file, reused: every removed star and every firework
// starts a system, so a finished one is restarted instead of a new one being made from
// the file each time. A system is free again once it has left its parent (systems set to
// auto-remove leave when their last particle dies) and nothing else holds it. The systems go
// into their parent at the pool's z, so those of one file draw next to each other: the
// renderer joins them into one draw. Main thread only.

// STD
#include <cstdint>
#include <string>
#include <vector>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

class VXNode;
class VXParticleSystemQuad;

class ParticlePool : public VXObject {
    VX_CLASS(ParticlePool)

public:
    /// An empty pool of systems made from file, added to their parents at z.
    static Ref<ParticlePool> poolWithFile(const std::string& file, int64_t z);
    bool initWithFile(const std::string& file, int64_t z);

    /// A system of the file started from the beginning at position and added to parent at
    /// the pool's z (free one restarted, else a new one); null when the file makes none.
    VXParticleSystemQuad* systemOn(VXNode* parent, CGPoint position);

protected:
    // Out of line: the owned systems' class is only forward-declared here.
    ParticlePool();
    ~ParticlePool() override;

private:
    std::string _file;
    int64_t _z = 0;
    std::vector<Ref<VXParticleSystemQuad>> _systems;
};
