/*
 * Builds a touch handler only for delegates that adopt VXTouchAllAtOnceDelegate, enabling just the
 * touch kinds the delegate reports.
 */
#include "engine/runtime/VXStandardTouchHandler.h"

// Platform
#include "platform/Log.h"

VXStandardTouchHandler* VXStandardTouchHandler::handlerWithDelegate(VXObject* delegate, int64_t priority) {
    return vxCreate<VXStandardTouchHandler>(
        [&](VXStandardTouchHandler& h) { return h.initWithDelegate(delegate, priority); });
}

bool VXStandardTouchHandler::initWithDelegate(VXObject* delegate, int64_t priority) {
    // Checked before base initialisation, so a wrong delegate fails without initialising the base.
    _standardDelegate = dynamic_cast<VXTouchAllAtOnceDelegate*>(delegate);
    if (!_standardDelegate) {
        logLine("VXStandardTouchHandler: %s does not take touches all at once",
                delegate ? delegate->description().c_str() : "(null)");
        return false;
    }
    if (!VXTouchHandler::initWithDelegate(delegate, priority)) return false;
    // Bits outside kVXTouchSelectorAllBits are dropped from the reported kinds.
    setEnabledSelectors(_standardDelegate->vxTouchesKindsImplemented() & kVXTouchSelectorAllBits);
    return true;
}
