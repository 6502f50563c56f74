// The tween: (target, key, from, to) → the property after update(t); reverses and copies
// keep the key; a key the target does not have leaves the action inert, logged once.

// STD
#include <functional>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXActionTween.h"
#include "engine/actions/VXRepeat.h"
#include "engine/graphics/VXProgressTimer.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/engine/actions/NodeFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/GLTest.h"

namespace {

// The progress timer takes its shader program at creation, so these run on a GL context.
class TweenTest : public GLTest {
protected:
    // Drops the shared shader cache and director after each test, so the next test starts without
    // them.
    void TearDown() override {
        VXShaderCache::purgeSharedShaderCache();
        VXDirector::purgeSharedDirector();
    }
};

// `values` are the property as `read` sees it after update(0), update(0.5) and update(1).
struct TweenCase {
    const char* name;
    std::function<VXNode*()> target;
    const char* key;
    float from, to;
    std::function<float(VXNode*)> read;
    float values[3];  // at t = 0, 0.5, 1
};

using case_name::PrintTo;

class Tween : public ::testing::WithParamInterface<TweenCase>, public TweenTest {};

// update is called directly with normalised times, so the duration of 2 has no effect. For
// example, rotation 0 → 90 at t = 0.5 reads 45.
TEST_P(Tween, SetsTheNamedPropertyAlongTheWay) {
    const TweenCase& c = GetParam();
    Ref<VXNode> node = c.target();
    VXActionTween* tween = VXActionTween::actionWithDuration(2, c.key, c.from, c.to);
    tween->startWithTarget(node);
    const double ts[] = {0, 0.5, 1};
    for (int i = 0; i < 3; ++i) {
        tween->update(ts[i]);
        EXPECT_FLOAT_EQ(c.read(node), c.values[i]) << "t = " << ts[i];
    }
}

VXNode* plainNode() { return VXNode::node(); }
VXNode* colourNode() { return VXNodeRGBA::node(); }
// A progress timer created with no sprite is enough for these property tests.
VXNode* timer() { return VXProgressTimer::progressWithSprite(nullptr); }

// The expected values follow from from + t·(to − from). Opacity 0 → 255 at t = 0.5 gives 127.5,
// which the byte holds as 127. For OpacityClamped, -100 → 400 gives 150 in the middle, while its
// ends of -100 and 400 are stored as 0 and 255.
const TweenCase kTweens[] = {
    {"Rotation", plainNode, "rotation", 0, 90, [](VXNode* n) { return n->rotation(); }, {0, 45, 90}},
    {"ScaleY", plainNode, "scaleY", 1, -1, [](VXNode* n) { return n->scaleY(); }, {1, 0, -1}},
    {"SkewX", plainNode, "skewX", 10, 20, [](VXNode* n) { return n->skewX(); }, {10, 15, 20}},
    {"VertexZ", plainNode, "vertexZ", -4, 4, [](VXNode* n) { return n->vertexZ(); }, {-4, 0, 4}},
    {"Opacity", colourNode, "opacity", 0, 255,
     [](VXNode* n) { return float(static_cast<VXNodeRGBA*>(n)->opacity()); }, {0, 127, 255}},
    // Past the byte's range the opacity stops at its ends.
    {"OpacityClamped", colourNode, "opacity", -100, 400,
     [](VXNode* n) { return float(static_cast<VXNodeRGBA*>(n)->opacity()); }, {0, 150, 255}},
    {"Percentage", timer, "percentage", 100, 0,
     [](VXNode* n) { return static_cast<VXProgressTimer*>(n)->percentage(); }, {100, 50, 0}},
    // The timer is a node too.
    {"TimerScale", timer, "scale", 0, 2, [](VXNode* n) { return n->scale(); }, {0, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Keys, Tween, ::testing::ValuesIn(kTweens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VXActionTween, RunsFromItsFirstFrameToItsLastAndItsReverseRunsBack) {
    NodeStage stage;
    VXNode* node = stage.node();
    VXActionTween* tween = VXActionTween::actionWithDuration(1, "scaleX", 0, 1);
    stage.run(tween, node);
    stage.step({0.3});  // the first frame's delta is not counted
    EXPECT_EQ(node->scaleX(), 0);
    stage.step({0.5, 0.5});
    EXPECT_EQ(node->scaleX(), 1);

    // The reverse keeps the key and the duration and runs from 1 back to 0.
    VXActionTween* reverse = tween->reverse();
    EXPECT_EQ(reverse->key(), "scaleX");
    EXPECT_EQ(reverse->duration(), 1);
    stage.run(reverse, node);
    stage.step({0});
    EXPECT_EQ(node->scaleX(), 1);
    stage.step({0.25});
    // After 0.25 of a 1 s run from 1 to 0, scaleX reads 0.75.
    EXPECT_FLOAT_EQ(node->scaleX(), 0.75f);
    stage.step({0.75});
    EXPECT_EQ(node->scaleX(), 0);
}

TEST(VXActionTween, CopyKeepsKeyAndValues) {
    VXActionTween* tween = VXActionTween::actionWithDuration(3, "rotationY", 10, 30);
    VXActionTween* copy = tween->copy();
    EXPECT_EQ(copy->key(), "rotationY");
    EXPECT_EQ(copy->duration(), 3);
    Ref<VXNode> node = VXNode::node();
    copy->startWithTarget(node);
    copy->update(0.25);
    // 10 + 0.25 × (30 − 10) = 15, so the copy kept both the key and the values.
    EXPECT_FLOAT_EQ(node->rotationY(), 15);
}

// A tween with an unknown key still uses up its time. Three 1 s rounds are running after 2 s and
// finished after 3 s, yet the error is printed only once and the rotation of 7 is untouched. The
// message names VXNodeRGBA because stage.node() creates that class.
TEST(VXActionTween, UnknownKeyIsInertKeepsItsTimeAndIsLoggedOnce) {
    NodeStage stage;
    VXNode* node = stage.node();
    node->setRotation(7);
    // Three rounds restart the tween three times.
    VXActionTween* tween = VXActionTween::actionWithDuration(1, "wobble", 0, 1);
    testing::internal::CaptureStderr();
    stage.run(VXRepeat::actionWithAction(tween, 3), node);
    stage.step({0, 1, 1});
    EXPECT_EQ(stage.manager->numberOfRunningActionsInTarget(node), 1u);
    stage.step({1});
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stage.manager->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(log, "VXActionTween: VXNodeRGBA has no float property 'wobble'\n");
    EXPECT_EQ(node->rotation(), 7);
}

// On a plain VXNode, keys that only other classes have are unknown, and so is the empty key. Each
// one must show up in the captured error output.
TEST(VXActionTween, KeyOfAnotherClassIsUnknown) {
    Ref<VXNode> node = VXNode::node();
    testing::internal::CaptureStderr();
    for (const char* key : {"opacity", "percentage", "position", ""}) {
        VXActionTween* tween = VXActionTween::actionWithDuration(1, key, 0, 1);
        tween->startWithTarget(node);
        tween->update(1);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("'opacity'"), std::string::npos);
    EXPECT_NE(log.find("'percentage'"), std::string::npos);
    EXPECT_NE(log.find("''"), std::string::npos);
}

}  // namespace
