// Progress actions: (timer's percentage, action) → the percentage after update(t);
// reverses and copies; a target that is no timer is left alone.

// STD
#include <functional>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXProgressTo.h"
#include "engine/graphics/VXProgressTimer.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/support/CaseName.h"
#include "tests/support/GLTest.h"

namespace {

// The timer takes its shader program at creation.
class ProgressTest : public GLTest {
protected:
    // The base GLTest setup runs before the timer is made; the timer is built with no sprite.
    void SetUp() override {
        GLTest::SetUp();
        timer_ = VXProgressTimer::progressWithSprite(nullptr);
    }
    // The timer is released before the shared shader cache and the director are purged.
    void TearDown() override {
        timer_.reset();
        VXShaderCache::purgeSharedShaderCache();
        VXDirector::purgeSharedDirector();
    }
    Ref<VXProgressTimer> timer_;
};

struct ProgressCase {
    const char* name;
    float startPercentage;
    std::function<VXActionInterval*()> make;
    float values[3];  // at t = 0, 0.5, 1
};

using case_name::PrintTo;

// Combines the case parameter with the GL fixture, so every case gets a fresh timer.
class Progress : public ::testing::WithParamInterface<ProgressCase>, public ProgressTest {};

// The timer's percentage is set before start, because a VXProgressTo takes its starting value from
// the timer.
TEST_P(Progress, DrivesThePercentage) {
    const ProgressCase& c = GetParam();
    timer_->setPercentage(c.startPercentage);
    VXActionInterval* action = c.make();
    action->startWithTarget(timer_);
    const double ts[] = {0, 0.5, 1};
    for (int i = 0; i < 3; ++i) {
        action->update(ts[i]);
        EXPECT_FLOAT_EQ(timer_->percentage(), c.values[i]) << "t = " << ts[i];
    }
}

VXActionInterval* to100() { return VXProgressTo::actionWithDuration(1, 100); }
VXActionInterval* from0To100() { return VXProgressFromTo::actionWithDuration(1, 0, 100); }

const ProgressCase kProgress[] = {
    // A full timer starts again from empty.
    {"ToFromFull", 100, to100, {0, 50, 100}},
    {"ToFromWhereItStands", 40, to100, {40, 70, 100}},
    {"ToDown", 80, [] { return VXProgressTo::actionWithDuration(1, 20); }, {80, 50, 20}},
    {"CopyOfTo", 40, [] { return to100()->copy(); }, {40, 70, 100}},
    {"FromToIgnoresTheTimer", 60, from0To100, {0, 50, 100}},
    {"FromToReversed", 0, [] { return from0To100()->reverse(); }, {100, 50, 0}},
    {"CopyOfFromTo", 0, [] { return from0To100()->copy(); }, {0, 50, 100}},
};

INSTANTIATE_TEST_SUITE_P(Actions, Progress, ::testing::ValuesIn(kProgress),
                         [](const auto& info) { return std::string(info.param.name); });

// Only VXProgressTo is expected to answer nullptr from reverse; VXProgressFromTo has one.
TEST(VXProgressTo, HasNoReverse) { EXPECT_EQ(VXProgressTo::actionWithDuration(1, 50)->reverse(), nullptr); }

// On a plain node, each action's update must not touch the node. Instead it writes exactly one
// line to stderr naming its own class and the target's class, and the two lines are compared in
// run order.
TEST(VXProgressTo, TargetThatIsNoTimerIsLeftAlone) {
    Ref<VXNode> node = VXNode::node();
    testing::internal::CaptureStderr();
    for (VXActionInterval* action : {to100(), from0To100()}) {
        action->startWithTarget(node);
        action->update(0.5);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "VXProgressTo: target VXNode is not a progress timer\n"
              "VXProgressFromTo: target VXNode is not a progress timer\n");
}

}  // namespace
