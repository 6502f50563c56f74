#pragma once
// Fades a node's opacity from 255 down to 0, whatever it was before.

// Vexel
#include "engine/runtime/VXAction.h"

class VXFadeOut : public VXActionInterval {
    VX_CLASS(VXFadeOut)

public:
    static VXFadeOut* actionWithDuration(double duration);

    VXFadeOut* copy() const override;
    /// A VXFadeIn of the same duration.
    VXActionInterval* reverse() const override;
    void update(double t) override;

protected:
    VXFadeOut() = default;
};
