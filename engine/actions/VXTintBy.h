#pragma once
// Tints a node by signed deltas per channel from its colour at start. Channels that
// would leave 0..255 are clamped rather than wrapped.

// STD
#include <cstdint>

// Vexel
#include "engine/runtime/VXAction.h"

class VXTintBy : public VXActionInterval {
    VX_CLASS(VXTintBy)

public:
    static VXTintBy* actionWithDuration(double duration, int16_t red, int16_t green, int16_t blue);
    bool initWithDuration(double duration, int16_t red, int16_t green, int16_t blue);

    VXTintBy* copy() const override;
    /// The deltas negated.
    VXTintBy* reverse() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXTintBy() = default;
    using VXActionInterval::initWithDuration;

private:
    int16_t _deltaR = 0, _deltaG = 0, _deltaB = 0;
    int16_t _fromR = 0, _fromG = 0, _fromB = 0;
};
