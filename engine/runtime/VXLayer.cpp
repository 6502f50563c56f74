/*
 * Registers a layer with the director's touch dispatcher, as a standard or a targeted delegate
 * according to its mode, while it is running and touch-enabled. A change of priority, mode or
 * swallow removes the handler and adds it again. onEnter registers before the base node's onEnter,
 * and onExit removes it before the base node's onExit. With no dispatcher, registering and
 * removing do nothing.
 */
#include "engine/runtime/VXLayer.h"

// Platform
#include "platform/Accelerometer.h"

// Vexel
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXTouchDispatcher.h"

namespace {

VXTouchDispatcher* dispatcher() { return VXDirector::sharedDirector()->touchDispatcher(); }

}  // namespace

bool VXLayer::init() {
    if (!VXNode::init()) return false;
    setAnchorPoint({0.5, 0.5});
    setContentSize(VXDirector::sharedDirector()->winSize());
    _ignoreAnchorPointForPosition = true;
    return true;
}

void VXLayer::registerWithTouchDispatcher() {
    VXTouchDispatcher* touches = dispatcher();
    if (!touches) return;
    // Swallowing is passed only to targeted delegates.
    if (_touchMode == kVXTouchesAllAtOnce) touches->addStandardDelegate(this, _touchPriority);
    else touches->addTargetedDelegate(this, _touchPriority, _touchSwallow);
}

void VXLayer::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    // While not running only the flag changes; onEnter registers later.
    if (!_isRunning) return;
    if (enabled) registerWithTouchDispatcher();
    else if (VXTouchDispatcher* touches = dispatcher()) touches->removeDelegate(this);
}

void VXLayer::reregister() {
    // A disabled layer just keeps the new setting, which the next registration picks up.
    if (!_touchEnabled) return;
    setTouchEnabled(false);
    setTouchEnabled(true);
}

void VXLayer::setTouchPriority(int64_t priority) {
    if (priority == _touchPriority) return;
    _touchPriority = priority;
    reregister();
}

void VXLayer::setTouchMode(int32_t mode) {
    // For example, mode 5 is stored as one by one.
    const int32_t stored = mode ? kVXTouchesOneByOne : kVXTouchesAllAtOnce;
    if (stored == _touchMode) return;
    _touchMode = stored;
    reregister();
}

void VXLayer::setTouchSwallow(bool swallow) {
    if (swallow == _touchSwallow) return;
    _touchSwallow = swallow;
    reregister();
}

void VXLayer::setAccelerometerEnabled(bool enabled) {
    // No acceleration source on this platform yet: the flag is kept for when one exists.
    _accelerometerEnabled = enabled;
}

void VXLayer::setAccelerometerInterval(float seconds) {
    platform::Accelerometer::sharedAccelerometer().setUpdateInterval(seconds);
}

void VXLayer::onEnter() {
    if (_touchEnabled) registerWithTouchDispatcher();
    VXNode::onEnter();
}

void VXLayer::onExit() {
    if (_touchEnabled) {
        if (VXTouchDispatcher* touches = dispatcher()) touches->removeDelegate(this);
    }
    VXNode::onExit();
}

bool VXLayer::vxTouchBegan(platform::Touch*, const platform::TouchEvent*) { return true; }
