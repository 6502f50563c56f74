#pragma once
// A targeted touch delegate: sees one touch at a time, claims the touches it wants
// when they begin, then gets the moves, end or cancel of its claimed touches only.

// STD
#include <cstdint>

// Platform
#include "platform/Touch.h"

class VXTouchOneByOneDelegate {
public:
    virtual ~VXTouchOneByOneDelegate() = default;

    /// Answers whether the delegate claims the touch.
    virtual bool vxTouchBegan(platform::Touch* touch, const platform::TouchEvent* event) = 0;
    virtual void vxTouchMoved(platform::Touch*, const platform::TouchEvent*) {}
    virtual void vxTouchEnded(platform::Touch*, const platform::TouchEvent*) {}
    virtual void vxTouchCancelled(platform::Touch*, const platform::TouchEvent*) {}
    /// The touch-kind bits (1 began, 2 moved, 4 ended, 8 cancelled) of the operations this
    /// delegate wants called; all by default.
    virtual int32_t vxTouchKindsImplemented() const { return 0xF; }
};
