#pragma once
// Flips a node's visibility, at once; its own undo.

// Vexel
#include "engine/runtime/VXAction.h"

class VXToggleVisibility : public VXActionInstant {
    VX_CLASS(VXToggleVisibility)

public:
    static VXToggleVisibility* action() { return vxCreate<VXToggleVisibility>(); }

    VXToggleVisibility* copy() const override { return action(); }
    VXToggleVisibility* reverse() const override { return copy(); }
    void update(double t) override;

protected:
    VXToggleVisibility() = default;
};
