#pragma once
// What the GL view hands its touches to: the touch dispatcher adopts this.
// Each call carries the touches of one phase and the event with every touch down.

// Platform
#include "platform/Touch.h"

class VXTouchDelegate {
public:
    virtual ~VXTouchDelegate() = default;

    virtual void touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent* event) = 0;
    virtual void touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent* event) = 0;
    virtual void touchesEnded(const platform::TouchSet& touches, const platform::TouchEvent* event) = 0;
    virtual void touchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent* event) = 0;
};
