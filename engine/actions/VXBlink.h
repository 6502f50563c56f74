#pragma once
// Blinks a node a number of times over a duration; its visibility at start is restored at stop.

// Vexel
#include "engine/runtime/VXAction.h"

class VXBlink : public VXActionInterval {
    VX_CLASS(VXBlink)

public:
    /// blinks: how many hide-show cycles; 0 keeps the node hidden until stop.
    static VXBlink* actionWithDuration(double duration, uint64_t blinks);
    bool initWithDuration(double duration, uint64_t blinks);

    VXBlink* copy() const override;
    /// Another blink of the same duration and count.
    VXBlink* reverse() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;
    void stop() override;

protected:
    VXBlink() = default;
    using VXActionInterval::initWithDuration;

private:
    uint64_t _times = 0;
    bool _originalState = true;
};
