#pragma once
// Instant actions on a node's grid: VXStopGrid switches an active grid off (the node is drawn
// straight again); VXReuseGrid lets the next grid actions start from the deformed mesh.

// Vexel
#include "engine/runtime/VXAction.h"

class VXStopGrid : public VXActionInstant {
    VX_CLASS(VXStopGrid)

public:
    static VXStopGrid* action() { return vxCreate<VXStopGrid>(); }

    VXStopGrid* copy() const override { return action(); }
    void startWithTarget(VXObject* target) override;

protected:
    VXStopGrid() = default;
};

class VXReuseGrid : public VXActionInstant {
    VX_CLASS(VXReuseGrid)

public:
    static VXReuseGrid* actionWithTimes(int32_t times) {
        return vxCreate<VXReuseGrid>([&](VXReuseGrid& a) { return a.initWithTimes(times); });
    }
    bool initWithTimes(int32_t times);

    VXReuseGrid* copy() const override { return actionWithTimes(_times); }
    /// Adds times to the reuse count of the target's active grid.
    void startWithTarget(VXObject* target) override;

protected:
    VXReuseGrid() = default;

private:
    int32_t _times = 0;
};
