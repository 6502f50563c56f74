#pragma once
// The handler of a targeted (one touch at a time) delegate, with the touches it
// claimed and that have not ended yet.

// STD
#include <vector>

// Vexel
#include "engine/runtime/VXTouchHandler.h"
#include "engine/runtime/VXTouchOneByOneDelegate.h"

class VXTargetedTouchHandler : public VXTouchHandler {
    VX_CLASS(VXTargetedTouchHandler)

public:
    /// nullptr (and a log line) when delegate does not adopt VXTouchOneByOneDelegate.
    static VXTargetedTouchHandler* handlerWithDelegate(VXObject* delegate, int64_t priority, bool swallowsTouches);
    bool initWithDelegate(VXObject* delegate, int64_t priority, bool swallowsTouches);

    VXTouchOneByOneDelegate* targetedDelegate() const { return _targetedDelegate; }
    bool swallowsTouches() const { return _swallowsTouches; }
    void setSwallowsTouches(bool swallows) { _swallowsTouches = swallows; }
    const std::vector<platform::Touch*>& claimedTouches() const { return _claimedTouches; }
    bool hasClaimed(const platform::Touch* touch) const;
    void claim(platform::Touch* touch);
    void unclaim(const platform::Touch* touch);

protected:
    VXTargetedTouchHandler() = default;

private:
    VXTouchOneByOneDelegate* _targetedDelegate = nullptr;
    bool _swallowsTouches = false;
    std::vector<platform::Touch*> _claimedTouches;
};
