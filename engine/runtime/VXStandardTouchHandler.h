#pragma once
// The handler of a standard (all touches at once) delegate.

// Vexel
#include "engine/runtime/VXTouchAllAtOnceDelegate.h"
#include "engine/runtime/VXTouchHandler.h"

class VXStandardTouchHandler : public VXTouchHandler {
    VX_CLASS(VXStandardTouchHandler)

public:
    /// nullptr (and a log line) when delegate does not adopt VXTouchAllAtOnceDelegate.
    static VXStandardTouchHandler* handlerWithDelegate(VXObject* delegate, int64_t priority);
    bool initWithDelegate(VXObject* delegate, int64_t priority);

    VXTouchAllAtOnceDelegate* standardDelegate() const { return _standardDelegate; }

protected:
    VXStandardTouchHandler() = default;

private:
    VXTouchAllAtOnceDelegate* _standardDelegate = nullptr;
};
