#pragma once
// Waits for its duration and changes nothing; pads sequences and spawns.

// Vexel
#include "engine/runtime/VXAction.h"

class VXDelayTime : public VXActionInterval {
    VX_CLASS(VXDelayTime)

public:
    /// duration in seconds; 0 becomes kVXActionMinDuration.
    static VXDelayTime* actionWithDuration(double duration);

    VXDelayTime* copy() const override;
    /// Another delay of the same duration.
    VXDelayTime* reverse() const override;
    void update(double t) override;

protected:
    VXDelayTime() = default;
};
