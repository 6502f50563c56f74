// One table over every action class: its copy is a new, unstarted action that behaves
// the same, and its reverse is the expected class (or none) and undoes it where it can.

// STD
#include <functional>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXActionTween.h"
#include "engine/actions/VXBezierBy.h"
#include "engine/actions/VXBlink.h"
#include "engine/actions/VXCallBlock.h"
#include "engine/actions/VXCatmullRomTo.h"
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXDelayTime.h"
#include "engine/actions/VXFadeIn.h"
#include "engine/actions/VXFadeOut.h"
#include "engine/actions/VXFadeTo.h"
#include "engine/actions/VXHide.h"
#include "engine/actions/VXJumpBy.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXPlace.h"
#include "engine/actions/VXRepeat.h"
#include "engine/actions/VXRepeatForever.h"
#include "engine/actions/VXReverseTime.h"
#include "engine/actions/VXRotateBy.h"
#include "engine/actions/VXRotateTo.h"
#include "engine/actions/VXScaleTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/VXShow.h"
#include "engine/actions/VXSkewTo.h"
#include "engine/actions/VXSpawn.h"
#include "engine/actions/VXSpeed.h"
#include "engine/actions/VXTargetedAction.h"
#include "engine/actions/VXTintBy.h"
#include "engine/actions/VXTintTo.h"
#include "engine/actions/VXToggleVisibility.h"
#include "tests/engine/actions/NodeFixture.h"
#include "tests/support/CaseName.h"

namespace {

// The node state that the tabled actions can change, read after a run so that two nodes, or one
// node before and after, can be compared field by field.
struct Snapshot {
    CGPoint position;
    float rotationX, rotationY, scaleX, scaleY, skewX, skewY;
    bool visible;
    uint8_t opacity;
    _vxColor3B color;
};

Snapshot snapshot(VXNodeRGBA* n) {
    return {n->position(), n->rotationX(), n->rotationY(), n->scaleX(), n->scaleY(), n->skewX(),
            n->skewY(),    n->visible(),   n->opacity(),   n->color()};
}

// Positions and angles must agree within 1e-3 and scales within 1e-5. Visibility, opacity and
// colour are discrete, so they must match exactly.
void expectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3);
    EXPECT_NEAR(a.rotationX, b.rotationX, 1e-3);
    EXPECT_NEAR(a.rotationY, b.rotationY, 1e-3);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5);
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-5);
    EXPECT_NEAR(a.skewX, b.skewX, 1e-3);
    EXPECT_NEAR(a.skewY, b.skewY, 1e-3);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.color, b.color);
}

/// A node away from every default, so To-actions have something to change.
void setUp(VXNodeRGBA* n) {
    n->setPosition({20, 30});
    n->setRotation(15);
    n->setScale(1.25f);
    n->setSkewX(5);
    // An opacity of 120 is mid-range, so fades in either direction leave it at a different value.
    n->setOpacity(120);
    n->setColor({100, 150, 200});
}

// These shared factories are used alone and inside Sequence, Spawn, Repeat and Speed. The table
// marks moveBy and rotateBy as reversible and moveTo as not, which lets each composite be tested
// with a reversible inner action and with one that has no reverse.
VXFiniteTimeAction* moveBy() { return VXMoveBy::actionWithDuration(1, {40, -20}); }
VXFiniteTimeAction* moveTo() { return VXMoveTo::actionWithDuration(1, {40, -20}); }
VXActionInterval* rotateBy() { return VXRotateBy::actionWithDuration(1, 90, 45); }
// Each call builds a new array starting at the origin, so no two spline actions share their
// control points.
VXPointArray* path() {
    VXPointArray* points = VXPointArray::arrayWithCapacity(3);
    for (CGPoint p : {CGPoint{0, 0}, {30, 10}, {40, -20}}) points->addControlPoint(p);
    return points;
}
// The table gives TintTo no reverse, so it is the inner action of the "AroundNoReverse" cases,
// whose composite reverse must then be null.
VXActionInterval* tintTo() { return VXTintTo::actionWithDuration(1, 1, 2, 3); }

// `make` builds a fresh action on each call, so each test runs on unstarted instances.
struct CopyReverseCase {
    const char* name;
    std::function<VXAction*()> make;
    const char* reverseClass;  // nullptr: no reverse
    bool reverseUndoes;        // running it and then its reverse leaves the node as it was
};

using case_name::PrintTo;

class CopyReverse : public ::testing::TestWithParam<CopyReverseCase> {};

// The leading 0 is the first frame, whose delta is not counted. The rest add up to 1.8 s: the
// one-second actions finish, while Repeat of two 1 s moves and the 2 s rotate in Spawn stop
// partway. Any timing difference between copy and original therefore still shows.
constexpr std::initializer_list<double> kDeltas = {0, 0.3, 0.4, 0.5, 0.6};

// The copy is taken after the original is started and tagged, so a copy that carried over its
// target, original target or tag fails here.
TEST_P(CopyReverse, CopyIsNewUnstartedAndBehavesTheSame) {
    const CopyReverseCase& c = GetParam();
    NodeStage stage;
    VXNodeRGBA* original = stage.node();
    VXNodeRGBA* copied = stage.node();
    setUp(original);
    setUp(copied);
    VXAction* action = c.make();
    action->setTag(5);
    stage.run(action, original);
    // This first frame starts the original, giving it a target and elapsed-time state before it is
    // copied.
    stage.step({0});

    VXAction* copy = action->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, action);
    EXPECT_STREQ(copy->className(), action->className());
    EXPECT_EQ(copy->target(), nullptr);
    EXPECT_EQ(copy->originalTarget(), nullptr);
    // A copy does not inherit the tag of 5; it has the default tag of -1.
    EXPECT_EQ(copy->tag(), -1);

    // The second node was set up exactly like the first. Both actions are then stepped by the same
    // manager with the same deltas, so their end states must match.
    stage.run(copy, copied);
    stage.step(kDeltas);
    expectSame(snapshot(copied), snapshot(original));
}

TEST_P(CopyReverse, ReverseIsTheExpectedActionAndUndoes) {
    const CopyReverseCase& c = GetParam();
    VXAction* action = c.make();
    VXAction* reverse = action->reverse();
    // A null reverseClass means the action must refuse to reverse by returning nullptr.
    if (!c.reverseClass) {
        EXPECT_EQ(reverse, nullptr);
        return;
    }
    ASSERT_NE(reverse, nullptr);
    EXPECT_STREQ(reverse->className(), c.reverseClass);
    EXPECT_EQ(reverse->target(), nullptr);
    // Rows marked as not undoing stop after the class check. For example, FadeIn's reverse,
    // FadeOut, ends at opacity 0 and never returns to the starting 120.
    if (!c.reverseUndoes) return;

    NodeStage stage;
    VXNodeRGBA* node = stage.node();
    setUp(node);
    const Snapshot before = snapshot(node);
    // The action and then its reverse run on the same node. Each gets a first frame plus 3 s,
    // which is enough for the longest finite case (a 2 s Spawn or Repeat).
    for (VXAction* run : {action, reverse}) {
        stage.run(run, node);
        stage.step({0, 1, 1, 1});
        // Each action must have finished before the next one starts, so the action and its reverse
        // are never stepped in the same frame.
        ASSERT_EQ(stage.manager->numberOfRunningActionsInTarget(node), 0u);
    }
    expectSame(snapshot(node), before);
}

// Each row gives the action, the class its reverse must have, and whether running both restores
// the node. For example, MoveBy moves the node from (20,30) to (60,10) and its reverse moves it
// back. Hide then Show undoes itself because the node starts visible, but Show then Hide leaves it
// hidden. CallBlockN's block sets rotation 3 on every run, and RepeatForever never finishes, so
// neither can be checked for undoing.
const CopyReverseCase kCases[] = {
    {"MoveBy", moveBy, "VXMoveBy", true},
    {"MoveTo", moveTo, nullptr, false},
    {"JumpBy", [] { return VXJumpBy::actionWithDuration(1, {30, 10}, 20, 2); }, "VXJumpBy", true},
    {"JumpTo", [] { return VXJumpTo::actionWithDuration(1, {30, 10}, 20, 2); }, nullptr, false},
    {"BezierBy", [] { return VXBezierBy::actionWithDuration(1, {{100, 0}, {0, 50}, {100, 50}}); }, "VXBezierBy", true},
    {"BezierTo", [] { return VXBezierTo::actionWithDuration(1, {{100, 0}, {0, 50}, {100, 50}}); }, nullptr, false},
    {"RotateBy", rotateBy, "VXRotateBy", true},
    {"RotateTo", [] { return VXRotateTo::actionWithDuration(1, 200, -30); }, nullptr, false},
    {"SkewBy", [] { return VXSkewBy::actionWithDuration(1, 20, -10); }, "VXSkewBy", true},
    {"SkewTo", [] { return VXSkewTo::actionWithDuration(1, 20, -10); }, nullptr, false},
    {"ScaleBy", [] { return VXScaleBy::actionWithDuration(1, 2, 0.5f); }, "VXScaleBy", true},
    {"ScaleTo", [] { return VXScaleTo::actionWithDuration(1, 2, 0.5f); }, nullptr, false},
    {"Blink", [] { return VXBlink::actionWithDuration(1, 3); }, "VXBlink", true},
    {"FadeIn", [] { return VXFadeIn::actionWithDuration(1); }, "VXFadeOut", false},
    {"FadeOut", [] { return VXFadeOut::actionWithDuration(1); }, "VXFadeIn", false},
    {"FadeTo", [] { return VXFadeTo::actionWithDuration(1, 7); }, nullptr, false},
    {"TintTo", tintTo, nullptr, false},
    {"TintBy", [] { return VXTintBy::actionWithDuration(1, 50, -50, 20); }, "VXTintBy", true},
    {"DelayTime", [] { return VXDelayTime::actionWithDuration(1); }, "VXDelayTime", true},
    {"Show", [] { return VXShow::action(); }, "VXHide", false},
    {"Hide", [] { return VXHide::action(); }, "VXShow", true},
    {"ToggleVisibility", [] { return VXToggleVisibility::action(); }, "VXToggleVisibility", true},
    {"Place", [] { return VXPlace::actionWithPosition({1, 2}); }, "VXPlace", false},
    {"CallBlock", [] { return VXCallBlock::actionWithBlock([] {}); }, "VXCallBlock", true},
    {"CallBlockN", [] { return VXCallBlockN::actionWithBlock([](VXObject* n) { static_cast<VXNode*>(n)->setRotation(3); }); },
     "VXCallBlockN", false},
    {"CallBlockO",
     [] { return VXCallBlockO::actionWithBlock([](VXObject* o) { EXPECT_NE(o, nullptr); }, VXShow::action()); },
     "VXCallBlockO", true},
    {"Sequence", [] { return VXSequence::actions({moveBy(), rotateBy()}); }, "VXSequence", true},
    {"SequenceAroundNoReverse", [] { return VXSequence::actions({moveBy(), moveTo()}); }, nullptr, false},
    {"Spawn", [] { return VXSpawn::actions({moveBy(), VXRotateBy::actionWithDuration(2, 30)}); }, "VXSpawn", true},
    {"SpawnAroundNoReverse", [] { return VXSpawn::actions({moveBy(), tintTo()}); }, nullptr, false},
    {"Repeat", [] { return VXRepeat::actionWithAction(moveBy(), 2); }, "VXRepeat", true},
    {"RepeatAroundNoReverse", [] { return VXRepeat::actionWithAction(moveTo(), 2); }, nullptr, false},
    {"RepeatForever", [] { return VXRepeatForever::actionWithAction(rotateBy()); }, "VXRepeatForever", false},
    {"RepeatForeverAroundNoReverse", [] { return VXRepeatForever::actionWithAction(tintTo()); }, nullptr, false},
    {"Speed", [] { return VXSpeed::actionWithAction(rotateBy(), 2); }, "VXSpeed", true},
    {"SpeedAroundNoReverse", [] { return VXSpeed::actionWithAction(tintTo(), 2); }, nullptr, false},
    // A reverse-time move ends where it began; its reverse plays the move forwards again.
    {"ReverseTime", [] { return VXReverseTime::actionWithAction(moveBy()); }, "VXMoveBy", false},
    {"ReverseTimeOfInstant", [] { return VXReverseTime::actionWithAction(VXHide::action()); }, "VXReverseTime", false},
    // The node starts at rotation 15: running 15 → 90 and back leaves it there.
    {"ActionTween", [] { return VXActionTween::actionWithDuration(1, "rotation", 15, 90); }, "VXActionTween", true},
    {"CardinalSplineBy", [] { return VXCardinalSplineBy::actionWithDuration(1, path(), 0.2); }, "VXCardinalSplineBy", true},
    {"CardinalSplineTo", [] { return VXCardinalSplineTo::actionWithDuration(1, path(), 0.2); }, "VXCardinalSplineTo", false},
    {"CatmullRomBy", [] { return VXCatmullRomBy::actionWithDuration(1, path()); }, "VXCatmullRomBy", true},
    {"CatmullRomTo", [] { return VXCatmullRomTo::actionWithDuration(1, path()); }, "VXCatmullRomTo", false},
    {"TargetedAction", [] { return VXTargetedAction::actionWithTarget(VXNodeRGBA::node(), moveBy()); }, nullptr, false},
};

// Each instance is named after its row, so a failure names the action class.
INSTANTIATE_TEST_SUITE_P(EveryClass, CopyReverse, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The callback object for VXCallFuncO; take stores whatever object it is called with so the test
// can read it back.
class Receiver : public VXObject {
    VX_CLASS(Receiver)

public:
    bool init() { return true; }
    void take(VXObject* object) { taken = object; }
    VXObject* taken = nullptr;
};

// The copy must point at the same callback and argument objects. Executing the copy must call take
// with that argument, and the copy's description must name the selector.
TEST(VXActionCopy, CallFunctionCopiesKeepTheirCallbackAndArguments) {
    Ref<Receiver> callback = vxNew<Receiver>();
    // An action is used here only as an arbitrary object to pass as the argument.
    VXObject* argument = VXShow::action();
    auto* o = VXCallFuncO::actionWithTarget(callback, vx_selector(Receiver, take), argument);
    auto* copy = o->copy();
    EXPECT_EQ(copy->targetCallback(), callback.get());
    EXPECT_EQ(copy->object(), argument);
    copy->execute();
    EXPECT_EQ(callback->taken, argument);
    EXPECT_NE(copy->description().find("selector = take"), std::string::npos);
}

}  // namespace
