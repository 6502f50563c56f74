#pragma once
// Makes a node invisible, at once.

// Vexel
#include "engine/runtime/VXAction.h"

class VXHide : public VXActionInstant {
    VX_CLASS(VXHide)

public:
    static VXHide* action() { return vxCreate<VXHide>(); }

    VXHide* copy() const override { return action(); }
    /// A new VXShow.
    VXActionInstant* reverse() const override;
    void update(double t) override;

protected:
    VXHide() = default;
};
