// Interval stepping and composition: (action tree, frame deltas) → what the inner actions saw.

// STD
#include <functional>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXActionManager.h"
#include "engine/actions/VXCallBlock.h"
#include "engine/actions/VXDelayTime.h"
#include "engine/actions/VXRepeat.h"
#include "engine/actions/VXRepeatForever.h"
#include "engine/actions/VXReverseTime.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/VXSpawn.h"
#include "engine/actions/VXSpeed.h"
#include "engine/actions/VXTargetedAction.h"
#include "engine/base/VXException.h"
#include "tests/engine/actions/ActionRecorder.h"
#include "tests/support/CaseName.h"

namespace {

using Lines = std::vector<std::string>;

// A recorder action that logs its start, every update and its stop.
VXFiniteTimeAction* rec(const char* name, double duration) { return UpdateRecorder::named(name, duration); }
// An instant action that logs "<name>.call" when it runs. The line is captured by value because
// the block runs after this function has returned.
VXFiniteTimeAction* call(const char* name) {
    std::string line = std::string(name) + ".call";
    return VXCallBlock::actionWithBlock([line] { logAction(line); });
}

// `deltas` go, in order, to the manager's update. `doneAtEnd` states whether the tree has
// finished, meaning no action is left running on the target.
struct TreeCase {
    const char* name;
    std::function<VXAction*()> tree;
    std::vector<double> deltas;
    Lines expected;
    bool doneAtEnd;
};

using case_name::PrintTo;

class ActionTree : public ActionLogTest<::testing::TestWithParam<TreeCase>> {};

// The log is compared before removeAllActions and before the probe is released, so "T.free" never
// appears in the expected lines.
TEST_P(ActionTree, InnerActionsSeeTheExpectedProgress) {
    const TreeCase& c = GetParam();
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    Ref<Probe> target = Probe::probe("T");
    manager->addAction(c.tree(), target, false);
    for (double dt : c.deltas) manager->update(dt);
    EXPECT_EQ(actionLog(), c.expected);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(target), c.doneAtEnd ? 0u : 1u);
    // This clears unfinished trees, such as RepeatForever or a zero-speed Speed, from the manager
    // before it and the target are released.
    manager->removeAllActions();
}

// Worked example for RepeatForeverCarriesTheOvershoot. The first 0.7 is not counted and gives
// t=0.00. The next 0.7 gives 0.70. Another 0.7 reaches 1.4, so the update is t=1.00 and the action
// restarts carrying the 0.4 overshoot: t=0.00, then 0.40. One more 0.7 reaches 1.1, so t=1.00 and
// a restart with 0.1: t=0.00, then 0.10. A zero-duration action still gets one t=0 update and one
// t=1 update.
const TreeCase kTreeCases[] = {
    {"ZeroDurationBecomesEpsilon", [] { return rec("a", 0); }, {0.5, 0.5},
     {"a.start", "a.t=0.00", "a.t=1.00", "a.stop"}, true},
    {"FirstDeltaIsIgnored", [] { return rec("a", 1); }, {5, 0.5, 0.5},
     {"a.start", "a.t=0.00", "a.t=0.50", "a.t=1.00", "a.stop"}, true},
    {"SequenceSplitsItsTime", [] { return VXSequence::actions({rec("a", 1), rec("b", 1)}); }, {0, 0.5, 0.5, 0.5, 0.5},
     {"a.start", "a.t=0.00", "a.t=0.50", "a.t=1.00", "a.stop", "b.start", "b.t=0.00", "b.t=0.50", "b.t=1.00", "b.stop"},
     true},
    {"CallRunsInTheFrameTheMoveEnds", [] { return VXSequence::actions({rec("a", 1), call("f")}); }, {0, 2},
     {"a.start", "a.t=0.00", "a.t=1.00", "a.stop", "f.call"}, true},
    {"TwoInstantsRunOnTheFirstFrame", [] { return VXSequence::actions({call("f"), call("g")}); }, {0.1, 0.1},
     {"f.call", "g.call"}, true},
    {"FoldedSequenceOfThree", [] { return VXSequence::actionWithArray({rec("a", 1), call("f"), rec("b", 1)}); },
     {0, 1, 1},
     {"a.start", "a.t=0.00", "a.t=1.00", "a.stop", "f.call", "b.start", "b.t=0.00", "b.t=1.00", "b.stop"}, true},
    {"SpawnPadsTheShorterAction", [] { return VXSpawn::actions({rec("a", 1), rec("b", 2)}); }, {0, 1, 1},
     // The padded action sits in a sequence, which starts it at its first update.
     {"b.start", "a.start", "a.t=0.00", "b.t=0.00", "a.t=1.00", "a.stop", "b.t=0.50", "b.t=1.00", "b.stop"}, true},
    {"RepeatRestartsTheInnerAction", [] { return VXRepeat::actionWithAction(rec("a", 1), 2); }, {0, 0.5, 1, 0.5},
     {"a.start", "a.t=0.00", "a.t=0.50", "a.t=1.00", "a.stop", "a.start", "a.t=0.50", "a.t=1.00", "a.stop", "a.stop"},
     true},
    {"RepeatOfInstantRunsExactlyCount", [] { return VXRepeat::actionWithAction(call("f"), 3); }, {0.1, 0.1},
     {"f.call", "f.call", "f.call"}, true},
    {"RepeatOfInstantOnce", [] { return VXRepeat::actionWithAction(call("f"), 1); }, {0.1, 0.1}, {"f.call"}, true},
    {"RepeatCountZeroDoesNothing", [] { return VXRepeat::actionWithAction(call("f"), 0); }, {0.1, 0.1}, {}, true},
    {"RepeatForeverCarriesTheOvershoot", [] { return VXRepeatForever::actionWithAction(UpdateRecorder::named("a", 1)); },
     {0.7, 0.7, 0.7, 0.7},
     {"a.start", "a.t=0.00", "a.t=0.70", "a.t=1.00", "a.start", "a.t=0.00", "a.t=0.40", "a.t=1.00", "a.start", "a.t=0.00",
      "a.t=0.10"},
     false},
    {"SpeedTwoHalvesTheTime", [] { return VXSpeed::actionWithAction(UpdateRecorder::named("a", 1), 2); }, {0, 0.25, 0.25},
     {"a.start", "a.t=0.00", "a.t=0.50", "a.t=1.00", "a.stop"}, true},
    {"SpeedZeroFreezes", [] { return VXSpeed::actionWithAction(UpdateRecorder::named("a", 1), 0); }, {0, 1, 1},
     {"a.start", "a.t=0.00", "a.t=0.00", "a.t=0.00"}, false},
    {"ReverseTimeRunsBackwards", [] { return VXReverseTime::actionWithAction(rec("a", 1)); }, {0, 0.5, 0.5},
     {"a.start", "a.t=1.00", "a.t=0.50", "a.t=0.00", "a.stop"}, true},
    {"ReversedSequenceUnderReverseTime",
     [] { return VXReverseTime::actionWithAction(VXSequence::actions({rec("a", 1), rec("b", 1)})); }, {0, 1, 1},
     {"a.start", "a.t=1.00", "a.stop", "b.start", "b.t=1.00", "b.t=0.00", "b.t=0.00", "b.stop", "a.start", "a.t=0.00",
      "a.stop"},
     true},
    {"DelayWaits", [] { return VXSequence::actions({VXDelayTime::actionWithDuration(1), call("f")}); }, {0, 0.5, 0.5},
     {"f.call"}, true},
};

// Each instance is named after its case, so a failure names the tree.
INSTANTIATE_TEST_SUITE_P(Cases, ActionTree, ::testing::ValuesIn(kTreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

using VXActionIntervalTest = ActionLogTest<>;

// A one-element list returns that element itself, and an empty array throws a VXException.
TEST_F(VXActionIntervalTest, ListsFoldFromTheLeftAndUnwrapOne) {
    VXFiniteTimeAction* a = rec("a", 1);
    EXPECT_EQ(VXSequence::actions({a}), a);
    // A null first element yields a null result.
    EXPECT_EQ(VXSequence::actions({nullptr, a}), nullptr);
    EXPECT_EQ(VXSpawn::actionWithArray({a}), a);
    EXPECT_THROW(VXSequence::actionWithArray({}), VXException);
    // The nullptr ends the list, so d is dropped: the folded duration is 1 + 2 + 3 = 6, not 15.
    auto* folded = dynamic_cast<VXSequence*>(VXSequence::actions({a, rec("b", 2), rec("c", 3), nullptr, rec("d", 9)}));
    ASSERT_NE(folded, nullptr);
    EXPECT_DOUBLE_EQ(folded->duration(), 6);
    // A Spawn lasts as long as its longest action, here 3.
    EXPECT_DOUBLE_EQ(VXSpawn::actions({a, rec("b", 3)})->duration(), 3);
}

// The manager runs the targeted action on the runner, but the inner action gets the forced probe
// as its target as soon as the action is added.
TEST_F(VXActionIntervalTest, TargetedActionRunsOnItsForcedTarget) {
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    Ref<Probe> runner = Probe::probe("R"), forced = Probe::probe("F");
    VXAction* inner = rec("a", 1);
    VXAction* targeted = VXTargetedAction::actionWithTarget(forced, static_cast<VXFiniteTimeAction*>(inner));
    manager->addAction(targeted, runner, false);
    EXPECT_EQ(targeted->target(), runner.get());
    EXPECT_EQ(inner->target(), forced.get());
    // The first frame gives t=0, and one further second completes the inner action.
    manager->update(0);
    manager->update(1);
    EXPECT_EQ(actionLog(), (Lines{"a.start", "a.t=0.00", "a.t=1.00", "a.stop"}));
}

}  // namespace
