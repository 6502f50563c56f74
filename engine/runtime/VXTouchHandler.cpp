/*
 * Builds the record the dispatcher stores for one delegate. Init fails on a null delegate, and a
 * new handler has no touch kinds enabled.
 */
#include "engine/runtime/VXTouchHandler.h"

VXTouchHandler* VXTouchHandler::handlerWithDelegate(VXObject* delegate, int64_t priority) {
    return vxCreate<VXTouchHandler>([&](VXTouchHandler& h) { return h.initWithDelegate(delegate, priority); });
}

bool VXTouchHandler::initWithDelegate(VXObject* delegate, int64_t priority) {
    if (!delegate) return false;
    _delegate = delegate;
    _priority = priority;
    _enabledSelectors = 0;
    return true;
}
