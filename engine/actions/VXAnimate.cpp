/*
 * Builds a frame-flipping action from an animation. init turns each frame's delay units into a
 * start fraction of one loop (_splitTimes). start records the sprite's frame when it is to be
 * restored, update maps t into the current loop and shows every frame reached since _nextFrame,
 * and stop puts the recorded frame back. The older constructors animate a copy, so the caller's
 * animation keeps its own restore flag and delay.
 */
#include "engine/actions/VXAnimate.h"

// STD
#include <algorithm>
#include <cmath>

// Vexel
#include "engine/graphics/VXAnimation.h"
#include "engine/graphics/VXAnimationFrame.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"

VXAnimate::VXAnimate() = default;
VXAnimate::~VXAnimate() = default;

VXAnimate* VXAnimate::actionWithAnimation(VXAnimation* animation) {
    return vxCreate<VXAnimate>([&](VXAnimate& a) { return a.initWithAnimation(animation); });
}

VXAnimate* VXAnimate::actionWithAnimation(VXAnimation* animation, bool restoreOriginalFrame) {
    return vxCreate<VXAnimate>([&](VXAnimate& a) { return a.initWithAnimation(animation, restoreOriginalFrame); });
}

VXAnimate* VXAnimate::actionWithDuration(double duration, VXAnimation* animation, bool restoreOriginalFrame) {
    return vxCreate<VXAnimate>(
        [&](VXAnimate& a) { return a.initWithDuration(duration, animation, restoreOriginalFrame); });
}

bool VXAnimate::initWithAnimation(VXAnimation* animation) {
    if (!animation) return false;
    const float single = animation->duration();
    // A 0.5 s animation with 3 loops gives a 1.5 s action.
    if (!VXActionInterval::initWithDuration(double(single * float(animation->loops())))) return false;
    _nextFrame = 0;
    _executedLoops = 0;
    _origFrame.reset();
    setAnimation(animation);
    _splitTimes.clear();
    VXArray* frames = animation->frames();
    if (!frames) return true;
    _splitTimes.reserve(frames->count());
    // An animation without time shows all its frames at the first update, not at NaN.
    const bool timed = single > 0 && animation->totalDelayUnits() > 0;
    const float perUnit = timed ? single / animation->totalDelayUnits() : 0;
    float accumulated = 0;
    for (VXObject* object : *frames) {
        // Delays of 1, 1 and 2 units with single 1 s make perUnit 0.25, so the starts are 0, 0.25
        // and 0.5.
        _splitTimes.push_back(timed ? accumulated * perUnit / single : 0);
        accumulated += static_cast<VXAnimationFrame*>(object)->delayUnits();
    }
    return true;
}

bool VXAnimate::initWithAnimation(VXAnimation* animation, bool restoreOriginalFrame) {
    if (!animation) return false;
    VXAnimation* copy = animation->copy();
    copy->setRestoreOriginalFrame(restoreOriginalFrame);
    return initWithAnimation(copy);
}

bool VXAnimate::initWithDuration(double duration, VXAnimation* animation, bool restoreOriginalFrame) {
    if (!animation) return false;
    VXAnimation* copy = animation->copy();
    copy->setRestoreOriginalFrame(restoreOriginalFrame);
    // For example, 2 s over 4 frames gives a delay per unit of 0.5. The count check keeps an empty
    // animation from dividing by zero.
    if (copy->frames()->count() > 0) copy->setDelayPerUnit(float(duration) / float(copy->frames()->count()));
    return initWithAnimation(copy);
}

VXAnimation* VXAnimate::animation() const { return _animation.get(); }

void VXAnimate::setAnimation(VXAnimation* animation) { _animation = animation; }

VXAnimate* VXAnimate::copy() const { return actionWithAnimation(_animation->copy()); }

VXAnimate* VXAnimate::reverse() const {
    std::vector<VXAnimationFrame*> frames;
    VXArray* forward = _animation->frames();
    frames.reserve(forward->count());
    // Counting down from count to 1 and reading i − 1 keeps the unsigned index from wrapping below
    // zero.
    for (uint64_t i = forward->count(); i > 0; --i)
        frames.push_back(static_cast<VXAnimationFrame*>(forward->objectAtIndex(i - 1))->copy());
    VXAnimation* reversed =
        VXAnimation::animationWithAnimationFrames(frames, _animation->delayPerUnit(), _animation->loops());
    reversed->setRestoreOriginalFrame(_animation->restoreOriginalFrame());
    return actionWithAnimation(reversed);
}

void VXAnimate::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<VXSprite*>(target);
    if (!sprite) logLine("VXAnimate: target %s is not a sprite", target ? target->description().c_str() : "(null)");
    _origFrame.reset();
    // The reset above clears any frame from an earlier run; a frame is recorded only when the
    // animation asks for a restore.
    if (sprite && _animation->restoreOriginalFrame()) _origFrame = sprite->displayFrame();
    _nextFrame = 0;
    _executedLoops = 0;
}

void VXAnimate::stop() {
    auto* sprite = dynamic_cast<VXSprite*>(_target);
    if (sprite && _animation->restoreOriginalFrame() && _origFrame) sprite->setDisplayFrame(_origFrame.get());
    VXActionInterval::stop();
}

void VXAnimate::update(double t) {
    auto* sprite = dynamic_cast<VXSprite*>(_target);
    if (!sprite) return;
    // At t = 1 the time is not wrapped to 0, so the final loop's last frames are still shown.
    if (t < 1) {
        const double looped = t * double(_animation->loops());
        const auto loop = uint64_t(looped);
        // With 3 loops at t = 0.4, looped is 1.2 and loop 1 exceeds 0, so the cursor returns to
        // the first frame and t becomes 0.2 within that loop.
        if (loop > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = double(float(std::fmod(looped, 1.0)));
    }
    VXArray* frames = _animation->frames();
    if (!frames) return;
    // Taking the smaller count keeps the index inside both arrays.
    const auto count = int64_t(std::min<uint64_t>(frames->count(), _splitTimes.size()));
    for (int64_t i = _nextFrame; i < count; ++i) {
        // Frames are shown in order until one starts after t, so several can be passed in one
        // step, each posting its notification.
        if (double(_splitTimes[size_t(i)]) > t) break;
        auto* frame = static_cast<VXAnimationFrame*>(frames->objectAtIndex(uint64_t(i)));
        sprite->setDisplayFrame(frame->spriteFrame());
        if (!frame->userInfo().isNone())
            platform::NotificationCenter::defaultCenter().postNotification(VXAnimationFrameDisplayedNotification,
                                                                            sprite, frame->userInfo());
        _nextFrame = i + 1;
    }
}
