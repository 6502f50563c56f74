#pragma once
// Fades a node's opacity from 0 up to 255, whatever it was before.

// Vexel
#include "engine/runtime/VXAction.h"

class VXFadeIn : public VXActionInterval {
    VX_CLASS(VXFadeIn)

public:
    static VXFadeIn* actionWithDuration(double duration);

    VXFadeIn* copy() const override;
    /// A VXFadeOut of the same duration.
    VXActionInterval* reverse() const override;
    void update(double t) override;

protected:
    VXFadeIn() = default;
};
