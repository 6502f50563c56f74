// The frame action: frames shown at their share of the time, loops, restoring the
// original frame, the notification of frames with user information, and the reverse.

// STD
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXAnimate.h"
#include "engine/graphics/VXAnimation.h"
#include "engine/graphics/VXAnimationFrame.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "tests/support/GLTest.h"

namespace {

// Each test gets a fresh sprite on top of the GL setup; the shader cache is purged on both sides
// of a test and the shared director after it, so no cached state crosses between tests.
class VXAnimateTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VXShaderCache::purgeSharedShaderCache();
        sprite_ = VXSprite::node();
    }
    void TearDown() override {
        VXShaderCache::purgeSharedShaderCache();
        VXDirector::purgeSharedDirector();
    }
    /// Frame k shows the rectangle (k, 0, 1, 1): the shown frame reads back from the sprite.
    static VXSpriteFrame* frame(int k) { return VXSpriteFrame::frameWithTexture(nullptr, CGRectMake(k, 0, 1, 1)); }
    // Works because frame(k) puts k in the texture rectangle's x origin: after frame 2 is
    // displayed, textureRect() starts at (2, 0) and this returns 2.
    int shown() const { return int(sprite_->textureRect().origin.x); }
    /// Frames 1, 2, 3 of 1, 2 and 1 units at 0.1 s a unit.
    static VXAnimation* oneTwoOne(uint64_t loops, const platform::PropertyList& secondInfo = {}) {
        // The units add up to 4, so one pass takes 4 × 0.1 = 0.4 s and loops multiplies that; only
        // the second frame carries secondInfo.
        return VXAnimation::animationWithAnimationFrames(
            {VXAnimationFrame::frameWithSpriteFrame(frame(1), 1, {}),
             VXAnimationFrame::frameWithSpriteFrame(frame(2), 2, secondInfo),
             VXAnimationFrame::frameWithSpriteFrame(frame(3), 1, {})},
            0.1f, loops);
    }
    Ref<VXSprite> sprite_;
};

// Of 4 units, frame 1 owns t in [0, 0.25), frame 2 owns [0.25, 0.75) and frame 3 the rest; the
// steps sit on both sides of each boundary.
TEST_F(VXAnimateTest, ShowsEachFrameAtItsShareOfTheTime) {
    VXAnimate* animate = VXAnimate::actionWithAnimation(oneTwoOne(1));
    EXPECT_NEAR(animate->duration(), 0.4, 1e-6);
    animate->startWithTarget(sprite_.get());
    struct Step { double t; int frame; };
    for (const Step& s : {Step{0, 1}, {0.24, 1}, {0.25, 2}, {0.74, 2}, {0.75, 3}, {1, 3}}) {
        animate->update(s.t);
        EXPECT_EQ(shown(), s.frame) << "t = " << s.t;
    }
}

TEST_F(VXAnimateTest, LoopsStartTheFramesAgain) {
    VXAnimate* animate = VXAnimate::actionWithAnimation(oneTwoOne(2));
    EXPECT_NEAR(animate->duration(), 0.8, 1e-6);
    animate->startWithTarget(sprite_.get());
    struct Step { double t; int frame; };
    // With two loops each half of t is one pass: t = 0.55 is 0.1 into the second pass, so frame 1
    // again, and t = 0.9 is 0.8 into it, so frame 3.
    for (const Step& s : {Step{0.1, 1}, {0.4, 3}, {0.55, 1}, {0.7, 2}, {0.9, 3}}) {
        animate->update(s.t);
        EXPECT_EQ(shown(), s.frame) << "t = " << s.t;
    }
}

TEST_F(VXAnimateTest, RestoresTheOriginalFrameWhenAsked) {
    sprite_->setDisplayFrame(frame(7));
    for (bool restore : {false, true}) {
        // Reset on each pass, since the first run leaves frame 2 displayed and the second must
        // start from 7.
        sprite_->setDisplayFrame(frame(7));
        VXAnimate* animate = VXAnimate::actionWithAnimation(oneTwoOne(1), restore);
        animate->startWithTarget(sprite_.get());
        animate->update(0.5);
        animate->stop();
        // At t = 0.5 frame 2 is showing; stop brings back frame 7 only when restore was passed.
        EXPECT_EQ(shown(), restore ? 7 : 2) << restore;
    }
}

TEST_F(VXAnimateTest, FramesWithUserInformationPostANotification) {
    platform::PropertyList info = platform::PropertyList::newDictionary();
    info.set("step", platform::PropertyList::ofString("left"));
    std::string received;
    int count = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, VXAnimationFrameDisplayedNotification, sprite_.get(), [&](const platform::Notification& n) {
            ++count;
            // std::any_cast by value throws if userInfo holds anything other than a PropertyList.
            received = std::any_cast<platform::PropertyList>(n.userInfo)["step"].asString();
        });
    VXAnimate* animate = VXAnimate::actionWithAnimation(oneTwoOne(1, info));
    animate->startWithTarget(sprite_.get());
    animate->update(1);  // a slow frame shows all three at once
    // Removed before the checks because the callback captures count and received by reference, and
    // those locals end with this test.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(received, "left");
    EXPECT_EQ(shown(), 3);
}

TEST_F(VXAnimateTest, ReversePlaysTheFramesBackwards) {
    VXAnimate* reversed = VXAnimate::actionWithAnimation(oneTwoOne(1))->reverse();
    EXPECT_NEAR(reversed->duration(), 0.4, 1e-6);
    reversed->startWithTarget(sprite_.get());
    reversed->update(0);
    EXPECT_EQ(shown(), 3);
    // Reversed, the order is 3, 2, 1 with units 1, 2, 1, so t = 0.3 falls in frame 2's span [0.25,
    // 0.75).
    reversed->update(0.3);
    EXPECT_EQ(shown(), 2);
    VXAnimate* copied = reversed->copy();
    EXPECT_EQ(copied->animation()->frames()->count(), 3u);
    // The older form spreads a duration evenly over the frames.
    VXAnimate* timed = VXAnimate::actionWithDuration(0.9, oneTwoOne(1), false);
    // 0.9 s spread over three frames gives 0.3 s per unit.
    EXPECT_NEAR(timed->animation()->delayPerUnit(), 0.3, 1e-6);
}

}  // namespace
