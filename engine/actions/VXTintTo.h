#pragma once
// Tints a node from its colour at start to a given colour.

// STD
#include <cstdint>

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/base/VXTypes.h"

class VXTintTo : public VXActionInterval {
    VX_CLASS(VXTintTo)

public:
    static VXTintTo* actionWithDuration(double duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(double duration, uint8_t red, uint8_t green, uint8_t blue);

    VXTintTo* copy() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXTintTo() = default;
    using VXActionInterval::initWithDuration;

private:
    _vxColor3B _to;
    _vxColor3B _from;
};
