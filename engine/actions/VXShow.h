#pragma once
// Makes a node visible, at once.

// Vexel
#include "engine/runtime/VXAction.h"

class VXShow : public VXActionInstant {
    VX_CLASS(VXShow)

public:
    static VXShow* action() { return vxCreate<VXShow>(); }

    VXShow* copy() const override { return action(); }
    /// A new VXHide.
    VXActionInstant* reverse() const override;
    void update(double t) override;

protected:
    VXShow() = default;
};
