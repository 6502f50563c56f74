#pragma once
// Plays an animation (VXAnimation) on a sprite: each frame is shown when its share of
// the time is reached, several in one step when frames are short; a frame with user
// information posts "VXAnimationFrameDisplayedNotification" (object: the sprite, user
// info: that dictionary as a platform::PropertyList). Loops repeat the frames within
// the action's duration. A target that is not a sprite is left alone (logged once at start).

// STD
#include <cstdint>
#include <vector>

// Vexel
#include "engine/runtime/VXAction.h"

class VXAnimation;
class VXSprite;
class VXSpriteFrame;

/// Posted through the default notification centre when a frame with user information is shown.
inline constexpr const char* VXAnimationFrameDisplayedNotification = "VXAnimationFrameDisplayedNotification";

class VXAnimate : public VXActionInterval {
    VX_CLASS(VXAnimate)

public:
    static VXAnimate* actionWithAnimation(VXAnimation* animation);
    /// Older names: animate a copy of animation with its restore flag set as given.
    static VXAnimate* actionWithAnimation(VXAnimation* animation, bool restoreOriginalFrame);
    /// Older name: as above, the copy's delay per unit = duration / frame count.
    static VXAnimate* actionWithDuration(double duration, VXAnimation* animation, bool restoreOriginalFrame);

    /// Duration = the animation's duration × its loops.
    bool initWithAnimation(VXAnimation* animation);
    bool initWithAnimation(VXAnimation* animation, bool restoreOriginalFrame);
    bool initWithDuration(double duration, VXAnimation* animation, bool restoreOriginalFrame);

    VXAnimation* animation() const;
    void setAnimation(VXAnimation* animation);

    VXAnimate* copy() const override;
    /// The frames in reverse order, each copied; same timing, loops and restore flag.
    VXAnimate* reverse() const override;
    void startWithTarget(VXObject* target) override;
    void stop() override;
    void update(double t) override;

protected:
    VXAnimate();
    ~VXAnimate() override;
    using VXActionInterval::initWithDuration;

private:
    /// Each frame's start as a fraction of one loop.
    std::vector<float> _splitTimes;
    int64_t _nextFrame = 0;
    Ref<VXAnimation> _animation;
    Ref<VXSpriteFrame> _origFrame;
    uint64_t _executedLoops = 0;
};
