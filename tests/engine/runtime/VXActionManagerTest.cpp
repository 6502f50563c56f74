// The action manager: stepping order, ownership, and every change made during a step.

// STD
#include <climits>
#include <functional>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXActionManager.h"
#include "engine/actions/VXCallBlock.h"
#include "engine/actions/VXSequence.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXScheduler.h"
#include "tests/engine/actions/ActionRecorder.h"
#include "tests/support/CaseName.h"

namespace {

using Lines = std::vector<std::string>;

// Each case gets a fresh manager and three probe targets. The Refs keep A, B and C alive after the
// setup pool drains, so the "free" entries in a log can only come from actions.
struct Fixture {
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    Ref<Probe> a = Probe::probe("A");
    Ref<Probe> b = Probe::probe("B");
    Ref<Probe> c = Probe::probe("C");
};

// One scripted scenario: setup adds actions, then the manager is updated `frames` times. The whole
// action log is compared in order, and the number of actions still on A is checked.
struct ReentryCase {
    const char* name;
    // Runs inside its own autorelease pool, so afterwards only the manager owns the actions.
    std::function<void(Fixture&)> setup;
    // Number of update(1.0) calls made after setup.
    int frames;
    // Every start, step, done?, stop and free entry, in the order they happened across all frames.
    Lines expected;
    // What numberOfRunningActionsInTarget(f.a) must return after the last frame; a paused record's
    // actions are counted too.
    uint64_t actionsLeftOnA;
};

using case_name::PrintTo;

// The log recorder and the parameter both come from the base: ActionLogTest wraps TestWithParam so
// each case starts with an empty actionLog().
class ActionManagerReentry : public ActionLogTest<::testing::TestWithParam<ReentryCase>> {};
using VXActionManagerTest = ActionLogTest<>;

TEST_P(ActionManagerReentry, StepsAndLifetimesFollowTheStory) {
    const ReentryCase& c = GetParam();
    Fixture f;
    {
        // Draining this pool before any update leaves the manager as the only owner of the
        // actions, so an "x.free" entry marks the moment the manager let go of x.
        VXAutoreleasePool pool;
        c.setup(f);
    }
    // With dt 1.0, a StepAction named with n reports done after its n-th step; x with 1 stops in
    // frame 1, y with 2 in frame 2.
    for (int i = 0; i < c.frames; ++i) f.manager->update(1.0);
    EXPECT_EQ(actionLog(), c.expected);
    EXPECT_EQ(f.manager->numberOfRunningActionsInTarget(f.a), c.actionsLeftOnA);
}

// Within one update, targets are visited in the order their records were made, and each target's
// actions in the order they were added.
const ReentryCase kReentryCases[] = {
    {"FirstFinishesSecondStillSteppedThatFrame",
     [](Fixture& f) {
         // x finishes in frame 1 and is stopped and freed before y's step, yet y is still stepped
         // in that same frame.
         f.manager->addAction(StepAction::named("x", 1), f.a, false);
         f.manager->addAction(StepAction::named("y", 2), f.a, false);
     },
     2,
     {"x.start", "y.start", "x.step", "x.done?", "x.stop", "x.free", "y.step", "y.done?", "y.step", "y.done?",
      "y.stop", "y.free"},
     0},
    {"PausedFlagIgnoredForAnExistingRecord",
     [](Fixture& f) {
         f.manager->addAction(StepAction::named("x", 5), f.a, false);
         // A already has a record, so the paused flag here is ignored: y steps and finishes, while
         // x (5 steps) is the one action left on A.
         f.manager->addAction(StepAction::named("y", 1), f.a, true);
     },
     1,
     {"x.start", "y.start", "x.step", "x.done?", "y.step", "y.done?", "y.stop", "y.free"},
     1},
    {"RemovingAllOwnActionsSkipsStopAndIsDone",
     [](Fixture& f) {
         VXObject* a = f.a;
         VXActionManager* m = f.manager;
         // x's step callback empties its own target. y is freed at once, without ever stepping. x
         // gets no done? or stop and is freed only after its step returns. Frame 2 then logs
         // nothing.
         m->addAction(StepAction::named("x", 5, [=] { m->removeAllActionsFromTarget(a); }), a, false);
         m->addAction(StepAction::named("y", 5), a, false);
     },
     2,
     {"x.start", "y.start", "x.step", "y.free", "x.free"},
     0},
    {"RemovingItselfKeepsItAliveUntilItsStepReturns",
     [](Fixture& f) {
         VXActionManager* m = f.manager;
         // Heap cell so the callback can name the action that holds it; the lambda copies the
         // pointer before *self is set.
         StepAction** self = new StepAction*;  // freed by the last call below
         *self = StepAction::named("x", 5, [=] { m->removeAction(*self); delete self; });
         // x removes only itself: "x.free" comes right after its step, with no done? or stop, and
         // y on the same target is still stepped.
         m->addAction(*self, f.a, false);
         m->addAction(StepAction::named("y", 1), f.a, false);
     },
     1,
     {"x.start", "y.start", "x.step", "x.free", "y.step", "y.done?", "y.stop", "y.free"},
     0},
    {"RemovingAnotherTargetDeletesItsRecordAtOnce",
     [](Fixture& f) {
         VXObject* b = f.b;
         VXActionManager* m = f.manager;
         // Removing B from inside A's step frees y at once, before x's own done? check, and y is
         // never stepped. C's record, made after B's, is still reached.
         m->addAction(StepAction::named("x", 1, [=] { m->removeAllActionsFromTarget(b); }), f.a, false);
         m->addAction(StepAction::named("y", 1), f.b, false);
         m->addAction(StepAction::named("z", 1), f.c, false);
     },
     1,
     {"x.start", "y.start", "z.start", "x.step", "y.free", "x.done?", "x.stop", "x.free", "z.step", "z.done?",
      "z.stop", "z.free"},
     0},
    {"ActionAddedToCurrentTargetIsSteppedInTheSameUpdate",
     [](Fixture& f) {
         VXObject* a = f.a;
         VXActionManager* m = f.manager;
         // z, added to A while A is being stepped, starts immediately and is stepped after x in
         // the same update.
         m->addAction(StepAction::named("x", 1, [=] { m->addAction(StepAction::named("z", 1), a, false); }), a, false);
     },
     1,
     {"x.start", "x.step", "z.start", "x.done?", "x.stop", "x.free", "z.step", "z.done?", "z.stop"},
     0},
    {"ActionAddedToNewTargetIsSteppedInTheSameUpdate",
     [](Fixture& f) {
         VXObject* c = f.c;
         VXActionManager* m = f.manager;
         // The same holds when the added action makes a record for a target that had none, here C.
         m->addAction(StepAction::named("x", 1, [=] { m->addAction(StepAction::named("z", 1), c, false); }), f.a, false);
     },
     1,
     {"x.start", "x.step", "z.start", "x.done?", "x.stop", "x.free", "z.step", "z.done?", "z.stop"},
     0},
    {"StopRemovingAllOwnActions",
     [](Fixture& f) {
         VXObject* a = f.a;
         VXActionManager* m = f.manager;
         // The fourth argument runs at stop. x finishes, and its stop empties A, freeing y before
         // its step. x itself is freed last.
         m->addAction(StepAction::named("x", 1, {}, [=] { m->removeAllActionsFromTarget(a); }), a, false);
         m->addAction(StepAction::named("y", 5), a, false);
     },
     1,
     {"x.start", "y.start", "x.step", "x.done?", "x.stop", "y.free", "x.free"},
     0},
    {"SalvagedTargetGivenANewActionKeepsIt",
     [](Fixture& f) {
         VXObject* a = f.a;
         VXActionManager* m = f.manager;
         // Emptying A and then adding z to it in the same step keeps A's record. z starts and is
         // stepped in this update, x is freed after its step, and z (5 steps) is left running.
         m->addAction(StepAction::named("x", 5,
                                        [=] {
                                            m->removeAllActionsFromTarget(a);
                                            m->addAction(StepAction::named("z", 5), a, false);
                                        }),
                      a, false);
     },
     1,
     {"x.start", "x.step", "z.start", "x.free", "z.step", "z.done?"},
     1},
    {"CallBlockInSequenceRemovesItsTargetsActions",
     [](Fixture& f) {
         VXActionManager* m = f.manager;
         // The block gets the sequence's target and removes every action on it, including the
         // sequence that is running the block. The log ends at r.stop and nothing is left on A by
         // frame 2.
         auto* removeAll = VXCallBlockN::actionWithBlock([=](VXObject* node) { m->removeAllActionsFromTarget(node); });
         f.manager->addAction(VXSequence::actionOne(UpdateRecorder::named("r", 1), removeAll), f.a, false);
     },
     2,
     {"r.start", "r.t=0.00", "r.t=1.00", "r.stop"},
     0},
    {"PausedTargetIsSkippedButCounted",
     [](Fixture& f) { f.manager->addAction(StepAction::named("x", 1), f.a, true); },
     3,
     {"x.start"},
     1},
};

// Case names become the test-name suffixes, so a failure names its scenario.
INSTANTIATE_TEST_SUITE_P(Cases, ActionManagerReentry, ::testing::ValuesIn(kReentryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After the pool, the manager is the target's only owner: T is freed right after x once x finishes
// in the second update.
TEST_F(VXActionManagerTest, KeepsTargetsAliveWhileTheyHaveActions) {
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    {
        VXAutoreleasePool pool;
        // The probe here is held by no Ref, only by the pool and then the manager.
        manager->addAction(StepAction::named("x", 2), Probe::probe("T"), false);
    }
    manager->update(1);
    EXPECT_EQ(actionLog(), (Lines{"x.start", "x.step", "x.done?"}));
    manager->update(1);
    EXPECT_EQ(actionLog(), (Lines{"x.start", "x.step", "x.done?", "x.step", "x.done?", "x.stop", "x.free", "T.free"}));
}

// The pool is declared after the manager, so it drains first. Then destroying the manager frees x
// and T, and x gets no stop call.
TEST_F(VXActionManagerTest, ReleasingTheManagerReleasesActionsAndTargetsWithoutStop) {
    {
        Ref<VXActionManager> manager = vxNew<VXActionManager>();
        VXAutoreleasePool pool;
        manager->addAction(StepAction::named("x", 2), Probe::probe("T"), false);
    }
    EXPECT_EQ(actionLog(), (Lines{"x.start", "x.free", "T.free"}));
}

TEST_F(VXActionManagerTest, RefusesAnActionThatAlreadyRuns) {
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    Ref<Probe> a = Probe::probe("A"), b = Probe::probe("B");
    Ref<StepAction> x = StepAction::named("x", 5);
    manager->addAction(x, a, false);
    // A second add of an action already running is ignored, for the same target or another; only A
    // counts it.
    manager->addAction(x, a, false);
    manager->addAction(x, b, false);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 1u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(b), 0u);
    // Once removed it may run again, here on the other target.
    manager->removeAction(x);
    // After removal, x can run again, here on the other target.
    manager->addAction(x, b, false);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(b), 1u);
    // Emptied so the manager releases x and both targets before the Refs go out of scope.
    manager->removeAllActions();
}

// Tag -1 matches an untagged action. Lookup returns the earliest added match, and removal by tag
// takes out only that first match.
TEST_F(VXActionManagerTest, FindsAndRemovesByTag) {
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    Ref<Probe> a = Probe::probe("A");
    VXAction* untagged = StepAction::named("u", 5);
    VXAction* first = StepAction::named("f", 5);
    VXAction* second = StepAction::named("s", 5);
    first->setTag(7);
    second->setTag(7);
    for (VXAction* action : {untagged, first, second}) manager->addAction(action, a, false);

    EXPECT_EQ(manager->getActionByTag(-1, a), untagged);
    EXPECT_EQ(manager->getActionByTag(7, a), first);
    EXPECT_EQ(manager->getActionByTag(8, a), nullptr);
    manager->removeActionByTag(7, a);
    EXPECT_EQ(manager->getActionByTag(7, a), second);
    manager->removeActionByTag(-1, a);
    EXPECT_EQ(manager->getActionByTag(-1, a), nullptr);
    // After the two removals only "s" remains; adding u2 brings A back to 2.
    manager->addAction(untagged = StepAction::named("u2", 5), a, false);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 2u);

    // Unknown actions and targets are ignored.
    manager->removeAction(StepAction::named("never", 1));
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    manager->removeActionByTag(7, Probe::probe("B"));
    // A null target reports zero rather than failing.
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(nullptr), 0u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 2u);
    manager->removeAllActions();
}

// A paused record emptied by removeAllActionsFromTarget is reused for B, yet y steps, so the pause
// is not carried over. A then gets a new record, stepped after B's.
TEST_F(VXActionManagerTest, ARecordMadeAgainForAnotherTargetStartsFromItsOwnState) {
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    Ref<Probe> a = Probe::probe("A"), b = Probe::probe("B");
    // A paused record whose actions are all removed is kept and given to the next target.
    manager->addAction(StepAction::named("x", 5), a, true);
    manager->removeAllActionsFromTarget(a);
    manager->addAction(StepAction::named("y", 1), b, false);
    manager->addAction(StepAction::named("z", 1), a, false);
    manager->update(1);
    EXPECT_EQ(actionLog(),
              (Lines{"x.start", "y.start", "z.start", "y.step", "y.done?", "y.stop", "z.step", "z.done?", "z.stop"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 0u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(b), 0u);
}

// pauseAllRunningActions returns only the targets it paused; B was already paused and is not
// listed, so resumeTargets leaves it paused with y still counted.
TEST_F(VXActionManagerTest, PauseAllAnswersWhatItPausedAndResumeContinues) {
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    Ref<Probe> a = Probe::probe("A"), b = Probe::probe("B");
    manager->addAction(StepAction::named("x", 2), a, false);
    manager->addAction(StepAction::named("y", 2), b, true);
    manager->update(1);
    std::vector<Ref<VXObject>> paused = manager->pauseAllRunningActions();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].get(), a.get());
    // Both targets are paused here, so this update logs nothing.
    manager->update(1);
    manager->resumeTargets(paused);
    manager->update(1);
    EXPECT_EQ(actionLog(), (Lines{"x.start", "y.start", "x.step", "x.done?", "x.step", "x.done?", "x.stop"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(b), 1u);
    manager->removeAllActions();
}

// An update entry at the next-lowest priority, scheduled before the actions are added.
class EarlyUpdate : public VXObject {
    VX_CLASS(EarlyUpdate)

public:
    bool init() { return true; }
    void update(double) { logAction("early.update"); }
};

TEST_F(VXActionManagerTest, SharedManagerIsTheDirectorsAndStepsBeforeEveryOtherUpdate) {
    VXDirector* director = VXDirector::sharedDirector();
    ASSERT_NE(VXActionManager::sharedManager(), nullptr);
    EXPECT_EQ(VXActionManager::sharedManager(), director->actionManager());
    Ref<EarlyUpdate> early = vxNew<EarlyUpdate>();
    // Priority INT32_MIN + 1 is scheduled before the action is added, yet the log puts x's steps
    // ahead of early.update, so the manager must run at an earlier priority.
    director->scheduler()->scheduleUpdateForTarget(early.get(), INT32_MIN + 1, false);
    Ref<Probe> target = Probe::probe("T");
    VXActionManager::sharedManager()->addAction(StepAction::named("x", 1), target, false);
    director->scheduler()->update(0.016);
    EXPECT_EQ(actionLog(), (Lines{"x.start", "x.step", "x.done?", "x.stop", "early.update"}));
    // The director's scheduler outlives this test; unscheduling stops it from calling a freed
    // target.
    director->scheduler()->unscheduleUpdateForTarget(early);
}

TEST_F(VXActionManagerTest, DescribesItself) {
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    // rfind with position 0 only matches at the start, so this checks the description's prefix.
    EXPECT_EQ(manager->description().rfind("<VXActionManager = 0x", 0), 0u);
}

}  // namespace
