// Actions on real nodes: (node before, action, frame deltas) → node after.

// STD
#include <functional>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXBezierBy.h"
#include "engine/actions/VXBlink.h"
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXFadeIn.h"
#include "engine/actions/VXFadeOut.h"
#include "engine/actions/VXFadeTo.h"
#include "engine/actions/VXHide.h"
#include "engine/actions/VXJumpBy.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXPlace.h"
#include "engine/actions/VXRepeat.h"
#include "engine/actions/VXRotateBy.h"
#include "engine/actions/VXRotateTo.h"
#include "engine/actions/VXScaleTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/VXShow.h"
#include "engine/actions/VXSkewTo.h"
#include "engine/actions/VXTintBy.h"
#include "engine/actions/VXTintTo.h"
#include "engine/actions/VXToggleVisibility.h"
#include "engine/base/VXAutoreleasePool.h"
#include "tests/engine/actions/NodeFixture.h"
#include "tests/support/CaseName.h"

namespace {

// before may be null and is then skipped; action is a factory so each run gets its own action;
// every entry in deltas is fed as a separate step.
struct NodeCase {
    const char* name;
    std::function<void(VXNodeRGBA*)> before;
    std::function<VXAction*()> action;
    std::vector<double> deltas;
    std::function<void(VXNodeRGBA*)> check;
};

using case_name::PrintTo;

class NodeAction : public ::testing::TestWithParam<NodeCase> {};

// Each case gets a fresh stage and node; before runs ahead of the action's start, so the action
// reads the changed state as its starting point.
TEST_P(NodeAction, LeavesTheNodeAsExpected) {
    const NodeCase& c = GetParam();
    NodeStage stage;
    VXNodeRGBA* node = stage.node();
    if (c.before) c.before(node);
    stage.run(c.action(), node);
    // Each delta goes in its own step call rather than one combined step.
    for (double dt : c.deltas) stage.step({dt});
    c.check(node);
}

void expectAt(VXNode* node, double x, double y) {
    // The 1e-4 tolerance absorbs float rounding in the node's position.
    EXPECT_NEAR(node->position().x, x, 1e-4);
    EXPECT_NEAR(node->position().y, y, 1e-4);
}

const NodeCase kNodeCases[] = {
    {"MoveByEndsAtDelta", nullptr, [] { return VXMoveBy::actionWithDuration(1, {100, 0}); }, {0, 0.5, 0.5},
     [](VXNodeRGBA* n) { expectAt(n, 100, 0); }},
    {"MoveToReachesItsEnd", [](VXNodeRGBA* n) { n->setPosition({10, 10}); },
     [] { return VXMoveTo::actionWithDuration(1, {50, -30}); }, {0, 0.5},
     [](VXNodeRGBA* n) { expectAt(n, 30, -10); }},
    {"PositionSetMeanwhileStaysAsAnOffset", nullptr,
     [] { return VXMoveBy::actionWithDuration(1, {100, 0}); }, {0, 0.5},
     [](VXNodeRGBA* n) {
         // By now half the move has run, putting the node at (50, 0); y is set to 40 outside the
         // action.
         n->setPosition({n->position().x, 40});
         // Drives the remaining half second straight through the node's action manager; the move
         // adds its other 50 and keeps y = 40.
         n->actionManager()->update(0.5);
         expectAt(n, 100, 40);
     }},
    {"JumpIsOnTheGroundBetweenJumps", nullptr, [] { return VXJumpBy::actionWithDuration(3, {30, 0}, 10, 3); },
     {0, 1}, [](VXNodeRGBA* n) { expectAt(n, 10, 0); }},
    {"JumpReachesItsHeightMidJump", nullptr, [] { return VXJumpBy::actionWithDuration(3, {30, 0}, 10, 3); },
     {0, 0.5}, [](VXNodeRGBA* n) { expectAt(n, 5, 10); }},
    {"JumpToLands", [](VXNodeRGBA* n) { n->setPosition({5, 5}); },
     [] { return VXJumpTo::actionWithDuration(1, {20, 40}, 15, 2); }, {0, 1}, [](VXNodeRGBA* n) { expectAt(n, 20, 40); }},
    {"BezierOfZerosStays", [](VXNodeRGBA* n) { n->setPosition({7, 8}); },
     [] { return VXBezierBy::actionWithDuration(1, {}); }, {0, 0.3, 0.3}, [](VXNodeRGBA* n) { expectAt(n, 7, 8); }},
    {"BezierByFollowsTheCurve", nullptr,
     [] { return VXBezierBy::actionWithDuration(1, {{100, 0}, {0, 50}, {100, 50}}); }, {0, 0.5},
     // t = 0.5: 3·0.5·0.25·c1 + 3·0.25·0.5·c2 + 0.125·end
     [](VXNodeRGBA* n) { expectAt(n, 50, 37.5); }},
    {"BezierToEndsAtItsEnd", [](VXNodeRGBA* n) { n->setPosition({10, 0}); },
     [] { return VXBezierTo::actionWithDuration(1, {{60, 60}, {10, 60}, {60, 0}}); }, {0, 1},
     [](VXNodeRGBA* n) { expectAt(n, 60, 60); }},
    {"RotateToTakesTheShortWayUp", [](VXNodeRGBA* n) { n->setRotation(350); },
     [] { return VXRotateTo::actionWithDuration(1, 10); }, {0, 1},
     [](VXNodeRGBA* n) { EXPECT_FLOAT_EQ(n->rotationX(), 370); EXPECT_FLOAT_EQ(n->rotationY(), 370); }},
    {"RotateToKeepsTheSignOfTheStart", [](VXNodeRGBA* n) { n->setRotation(-190); },
     [] { return VXRotateTo::actionWithDuration(1, 0); }, {0, 1},
     [](VXNodeRGBA* n) { EXPECT_FLOAT_EQ(n->rotationX(), -360); }},
    {"RotateByAddsPerAxis", [](VXNodeRGBA* n) { n->setRotation(30); },
     [] { return VXRotateBy::actionWithDuration(1, 90, -45); }, {0, 0.5},
     [](VXNodeRGBA* n) { EXPECT_FLOAT_EQ(n->rotationX(), 75); EXPECT_FLOAT_EQ(n->rotationY(), 7.5f); }},
    {"SkewToWraps", [](VXNodeRGBA* n) { n->setSkewX(170); },
     [] { return VXSkewTo::actionWithDuration(1, -170, 20); }, {0, 1},
     [](VXNodeRGBA* n) { EXPECT_FLOAT_EQ(n->skewX(), 190); EXPECT_FLOAT_EQ(n->skewY(), 20); }},
    {"SkewByAdds", [](VXNodeRGBA* n) { n->setSkewY(10); }, [] { return VXSkewBy::actionWithDuration(1, 15, 30); },
     {0, 1}, [](VXNodeRGBA* n) { EXPECT_FLOAT_EQ(n->skewX(), 15); EXPECT_FLOAT_EQ(n->skewY(), 40); }},
    {"ScaleByMultipliesTheStartScale", [](VXNodeRGBA* n) { n->setScale(1.5f); },
     [] { return VXScaleBy::actionWithDuration(1, 2); }, {0, 1},
     [](VXNodeRGBA* n) { EXPECT_FLOAT_EQ(n->scaleX(), 3); EXPECT_FLOAT_EQ(n->scaleY(), 3); }},
    {"ScaleByReverseUndoes", [](VXNodeRGBA* n) { n->setScale(1.5f); },
     [] { return VXSequence::actions({VXScaleBy::actionWithDuration(1, 2), VXScaleBy::actionWithDuration(1, 2)->reverse()}); },
     {0, 1, 1}, [](VXNodeRGBA* n) { EXPECT_FLOAT_EQ(n->scaleX(), 1.5f); }},
    {"ScaleToPerAxis", nullptr, [] { return VXScaleTo::actionWithDuration(1, 2, 0.5f); }, {0, 0.5},
     [](VXNodeRGBA* n) { EXPECT_FLOAT_EQ(n->scaleX(), 1.5f); EXPECT_FLOAT_EQ(n->scaleY(), 0.75f); }},
    {"FadeInStartsFromZero", nullptr, [] { return VXFadeIn::actionWithDuration(1); }, {0},
     [](VXNodeRGBA* n) { EXPECT_EQ(n->opacity(), 0); }},
    {"FadeInEndsOpaque", nullptr, [] { return VXFadeIn::actionWithDuration(1); }, {0, 0.5, 0.5},
     [](VXNodeRGBA* n) { EXPECT_EQ(n->opacity(), 255); }},
    {"FadeOutTruncates", nullptr, [] { return VXFadeOut::actionWithDuration(1); }, {0, 0.3},
     [](VXNodeRGBA* n) { EXPECT_EQ(n->opacity(), 178); }},
    {"FadeToFromCurrent", [](VXNodeRGBA* n) { n->setOpacity(100); },
     [] { return VXFadeTo::actionWithDuration(1, 200); }, {0, 0.5}, [](VXNodeRGBA* n) { EXPECT_EQ(n->opacity(), 150); }},
    {"TintToFromCurrent", [](VXNodeRGBA* n) { n->setColor({0, 100, 255}); },
     [] { return VXTintTo::actionWithDuration(1, 100, 0, 0); }, {0, 0.5},
     [](VXNodeRGBA* n) { EXPECT_EQ(n->color(), (_vxColor3B{50, 50, 127})); }},
    {"TintByClampsToTheByteRange", [](VXNodeRGBA* n) { n->setColor({250, 10, 128}); },
     [] { return VXTintBy::actionWithDuration(1, 20, -20, 0); }, {0, 1},
     [](VXNodeRGBA* n) { EXPECT_EQ(n->color(), (_vxColor3B{255, 0, 128})); }},
    {"BlinkHidesInTheFirstHalfOfASlice", nullptr, [] { return VXBlink::actionWithDuration(1, 2); }, {0, 0.1},
     [](VXNodeRGBA* n) { EXPECT_FALSE(n->visible()); }},
    {"BlinkShowsInTheSecondHalfOfASlice", nullptr, [] { return VXBlink::actionWithDuration(1, 2); }, {0, 0.3},
     [](VXNodeRGBA* n) { EXPECT_TRUE(n->visible()); }},
    {"BlinkRestoresAtStop", [](VXNodeRGBA* n) { n->setVisible(false); },
     [] { return VXBlink::actionWithDuration(1, 3); }, {0, 0.4, 0.6}, [](VXNodeRGBA* n) { EXPECT_FALSE(n->visible()); }},
    {"BlinkZeroHidesUntilStop", nullptr, [] { return VXBlink::actionWithDuration(1, 0); }, {0, 0.5},
     [](VXNodeRGBA* n) { EXPECT_FALSE(n->visible()); }},
    {"HideThenShowEndsVisible", nullptr, [] { return VXSequence::actions({VXHide::action(), VXShow::action()}); }, {0},
     [](VXNodeRGBA* n) { EXPECT_TRUE(n->visible()); }},
    {"ToggleTwiceChangesNothing", nullptr,
     [] { return VXSequence::actions({VXToggleVisibility::action(), VXToggleVisibility::action()}); }, {0},
     [](VXNodeRGBA* n) { EXPECT_TRUE(n->visible()); }},
    {"PlaceAtOnce", nullptr, [] { return VXPlace::actionWithPosition({3, 4}); }, {0},
     [](VXNodeRGBA* n) { expectAt(n, 3, 4); }},
    {"RepeatedMoveReadsItsStartAgain", nullptr,
     [] { return VXRepeat::actionWithAction(VXMoveBy::actionWithDuration(0.5, {10, 0}), 3); },
     {0, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}, [](VXNodeRGBA* n) { expectAt(n, 30, 0); }},
};

// Test names come from the case names, so these must be letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, NodeAction, ::testing::ValuesIn(kNodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two moves on one node add their offsets rather than one replacing the other.
TEST(VXNodeActions, TwoMovesStack) {
    NodeStage stage;
    VXNodeRGBA* node = stage.node();
    stage.run(VXMoveBy::actionWithDuration(1, {100, 0}), node);
    stage.run(VXMoveBy::actionWithDuration(1, {0, 50}), node);
    // The deltas sum to 1 s, the duration of both moves, so each has added its full offset and
    // both are gone from the manager.
    stage.step({0, 0.25, 0.25, 0.5});
    expectAt(node, 100, 50);
    EXPECT_EQ(stage.manager->numberOfRunningActionsInTarget(node), 0u);
}

// Compares the reversed curve against the forward one at mirrored times.
TEST(VXNodeActions, BezierReverseRetracesTheCurve) {
    const _vxBezierConfig curve{{100, 0}, {0, 50}, {100, 50}};
    NodeStage stage;
    VXNodeRGBA* forward = stage.node();
    // back starts at (100, 0) and runs the reversed curve alongside forward.
    VXNodeRGBA* back = stage.node();
    back->setPosition({100, 0});
    stage.run(VXBezierBy::actionWithDuration(1, curve), forward);
    stage.run(VXBezierBy::actionWithDuration(1, curve)->reverse(), back);
    stage.step({0, 0.25});
    // Forward's position at a quarter of its run, kept for comparing with back.
    const CGPoint quarterForward = forward->position();
    // Half a second more puts back three quarters of the way along its run.
    stage.step({0.5});
    // Three quarters back along the reverse is one quarter along the forward curve.
    EXPECT_NEAR(back->position().x, quarterForward.x, 1e-4);
    EXPECT_NEAR(back->position().y, quarterForward.y, 1e-4);
    stage.step({0.25});
    // After the full second back ends at the origin.
    expectAt(back, 0, 0);
}

// A callback that removes the node running it, with clean-up.
class Remover : public VXObject {
    VX_CLASS(Remover)

public:
    // Nothing to set up; always reports success.
    bool init() { return true; }
    void removeNode(VXObject* node) {
        // The static_cast relies on the callback target being a node; removal passes cleanup =
        // true while this callback is still inside the node's running sequence.
        static_cast<VXNode*>(node)->removeFromParentAndCleanup(true);
        ++calls;
    }
    void withData(VXObject* node, void* data) {
        // Only records its arguments so the test can compare them by identity.
        seenNode = node;
        seenData = data;
    }
    // Counts removeNode calls; the removal test expects exactly one.
    int calls = 0;
    VXObject* seenNode = nullptr;
    void* seenData = nullptr;
};

TEST(VXNodeActions, CallbackRemovingItsNodeKeepsBothAliveUntilTheStepReturns) {
    NodeStage stage;
    Ref<Remover> remover = vxNew<Remover>();
    Ref<VXNode> parent = stage.node();
    {
        // Objects autoreleased inside this scope are released when the pool goes away at the
        // closing brace, so afterwards the child lives on only through what still holds it, such
        // as parent.
        VXAutoreleasePool pool;
        VXNode* child = stage.node();
        parent->addChild(child);
        stage.run(VXSequence::actions({VXMoveBy::actionWithDuration(1, {5, 0}),
                                       VXCallFuncN::actionWithTarget(remover, vx_selector(Remover, removeNode)),
                                       VXMoveBy::actionWithDuration(1, {5, 0})}),
                  child);
    }
    // One second ends the first move, so the callback runs inside this step and removes the child
    // while its sequence is still running.
    stage.step({0, 1});
    EXPECT_EQ(remover->calls, 1);
    // children() may be null for a node without children, hence the guard before count().
    EXPECT_EQ(parent->children() ? parent->children()->count() : 0u, 0u);
}

TEST(VXNodeActions, CallFuncNDPassesTheDataUnchanged) {
    NodeStage stage;
    Ref<Remover> receiver = vxNew<Remover>();
    // A local whose address is passed as the data; the check compares pointers, not the value 42.
    int data = 42;
    VXNode* node = stage.node();
    // The test expects withData to receive the node the action runs on and this exact pointer.
    stage.run(VXCallFuncND::actionWithTarget(receiver, vx_selector(Remover, withData), &data), node);
    // A single zero step is enough for this instant action to make its call.
    stage.step({0});
    EXPECT_EQ(receiver->seenNode, node);
    EXPECT_EQ(receiver->seenData, &data);
}

}  // namespace
