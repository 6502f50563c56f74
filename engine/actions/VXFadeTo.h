#pragma once
// Fades a node's opacity from its value at start to a given value.

// STD
#include <cstdint>

// Vexel
#include "engine/runtime/VXAction.h"

class VXFadeTo : public VXActionInterval {
    VX_CLASS(VXFadeTo)

public:
    static VXFadeTo* actionWithDuration(double duration, uint8_t opacity);
    bool initWithDuration(double duration, uint8_t opacity);

    VXFadeTo* copy() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXFadeTo() = default;
    using VXActionInterval::initWithDuration;

private:
    uint8_t _toOpacity = 0;
    uint8_t _fromOpacity = 0;
};
