/*
 * Builds a touch handler for VXTouchOneByOneDelegate delegates and keeps a list of claimed
 * touches, matched by pointer identity; claim never adds a touch twice and unclaim removes it.
 */
#include "engine/runtime/VXTargetedTouchHandler.h"

// STD
#include <algorithm>

// Platform
#include "platform/Log.h"

VXTargetedTouchHandler* VXTargetedTouchHandler::handlerWithDelegate(VXObject* delegate, int64_t priority,
                                                                    bool swallowsTouches) {
    return vxCreate<VXTargetedTouchHandler>(
        [&](VXTargetedTouchHandler& h) { return h.initWithDelegate(delegate, priority, swallowsTouches); });
}

bool VXTargetedTouchHandler::initWithDelegate(VXObject* delegate, int64_t priority, bool swallowsTouches) {
    // The cast fails on null just as on a delegate of another kind, and both cases log and fail
    // before the base is initialised.
    _targetedDelegate = dynamic_cast<VXTouchOneByOneDelegate*>(delegate);
    if (!_targetedDelegate) {
        logLine("VXTargetedTouchHandler: %s does not take touches one by one",
                delegate ? delegate->description().c_str() : "(null)");
        return false;
    }
    if (!VXTouchHandler::initWithDelegate(delegate, priority)) return false;
    _swallowsTouches = swallowsTouches;
    // Room for two touches before the list grows.
    _claimedTouches.reserve(2);
    setEnabledSelectors(_targetedDelegate->vxTouchKindsImplemented() & kVXTouchSelectorAllBits);
    return true;
}

bool VXTargetedTouchHandler::hasClaimed(const platform::Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

void VXTargetedTouchHandler::claim(platform::Touch* touch) {
    if (!hasClaimed(touch)) _claimedTouches.push_back(touch);
}

void VXTargetedTouchHandler::unclaim(const platform::Touch* touch) {
    auto found = std::find(_claimedTouches.begin(), _claimedTouches.end(), touch);
    // Removing the first match is enough, since claim keeps each touch at most once; an unclaimed
    // touch is ignored.
    if (found != _claimedTouches.end()) _claimedTouches.erase(found);
}
