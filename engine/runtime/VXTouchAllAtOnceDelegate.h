#pragma once
// A standard touch delegate: gets, per phase, the set of touches that no targeted
// handler swallowed.

// STD
#include <cstdint>

// Platform
#include "platform/Touch.h"

class VXTouchAllAtOnceDelegate {
public:
    virtual ~VXTouchAllAtOnceDelegate() = default;

    virtual void vxTouchesBegan(const platform::TouchSet&, const platform::TouchEvent*) {}
    virtual void vxTouchesMoved(const platform::TouchSet&, const platform::TouchEvent*) {}
    virtual void vxTouchesEnded(const platform::TouchSet&, const platform::TouchEvent*) {}
    virtual void vxTouchesCancelled(const platform::TouchSet&, const platform::TouchEvent*) {}
    /// The touch-kind bits (1 began, 2 moved, 4 ended, 8 cancelled) of the operations this
    /// delegate wants called; all by default.
    virtual int32_t vxTouchesKindsImplemented() const { return 0xF; }
};
