// Transitions with the director drawing for real: the lifecycle calls both scenes get when a
// transition is pushed or replaces the running scene, touches off while one runs and as
// before after it, the scenes it refuses, and every transition class handing over to its
// incoming scene with the scenes reset.

// STD
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXTouchDispatcher.h"
#include "engine/transitions/VXTransitionCrossFade.h"
#include "engine/transitions/VXTransitionFade.h"
#include "engine/transitions/VXTransitionFlip.h"
#include "engine/transitions/VXTransitionJumpZoom.h"
#include "engine/transitions/VXTransitionMoveIn.h"
#include "engine/transitions/VXTransitionPageTurn.h"
#include "engine/transitions/VXTransitionProgress.h"
#include "engine/transitions/VXTransitionRotoZoom.h"
#include "engine/transitions/VXTransitionShrinkGrow.h"
#include "engine/transitions/VXTransitionSlideIn.h"
#include "engine/transitions/VXTransitionTiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/DirectorViewTest.h"
#include "tests/support/RecordingScene.h"

namespace {

using Log = std::vector<std::string>;

// Every scene a test makes with RecordingScene::sceneNamed gets a pointer to log, and the
// expectations read each entry as the scene's name, a dot and the call it received, in the order
// the calls came.
class VXTransitionSceneTest : public DirectorViewTest {
protected:
    /// Frames until the running scene is no transition (at least one, at most limit); answers how many ran.
    int framesUntilHandedOver(int limit) {
        // Counting from zero with a do-while means one frame always runs, even when no transition
        // is up. The loop then stops on the first frame that finds a plain scene running, or at
        // limit. A 0.1 s transition at 60 frames a second hands over in about 7 frames, so the
        // answer is about 7. Reaching limit answers limit itself, which is why callers compare the
        // count against the limit they passed.
        int count = 0;
        do {
            frame();
            ++count;
        } while (count < limit && director->runningScene()->isTransitionScene());
        return count;
    }

    /// A running, B coming in through a transition that is still under way; the log empty.
    void putUpLongTransition() {
        // A's own onEnter calls land in the log here, and so do B's once the transition starts;
        // the clear at the end drops them so tests see only what follows.
        director->runWithScene(RecordingScene::sceneNamed("A", &log));
        frame();
        // Ten seconds keeps the transition far from done after the three frames below, so B has
        // not been handed over yet.
        director->replaceScene(VXTransitionMoveInL::transitionWithDuration(10, RecordingScene::sceneNamed("B", &log)));
        frames(3);
        log.clear();
    }

    Log log;
};

// Both cases share one director: each loop pass puts a fresh A up by replacement and clears the
// log before the transition to B starts.
TEST_F(VXTransitionSceneTest, TheTransitionPassesOnTheLifecycleOfBothScenes) {
    struct Case {
        const char* how;
        std::function<void(VXDirector*, VXScene*)> putUp;
        Log expected;
    };
    const Case cases[] = {
        {"replace", [](VXDirector* d, VXScene* t) { d->replaceScene(t); },
         {"A.onExitTransitionDidStart", "B.onEnter", "A.onExit", "B.onEnterTransitionDidFinish", "A.cleanup"}},
        // Pushed, the outgoing scene stays on the stack: it exits but is not cleaned up, and
        // comes back when the incoming scene is popped.
        {"push", [](VXDirector* d, VXScene* t) { d->pushScene(t); },
         {"A.onExitTransitionDidStart", "B.onEnter", "A.onExit", "B.onEnterTransitionDidFinish"}},
    };
    // A plain first scene gives replaceScene below a running scene to replace.
    director->runWithScene(VXScene::node());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RecordingScene* a = RecordingScene::sceneNamed("A", &log);
        director->replaceScene(a);
        // The replacement takes effect on the next frame, so A is running before its calls are
        // cleared from the log.
        frame();
        log.clear();
        RecordingScene* b = RecordingScene::sceneNamed("B", &log);
        c.putUp(director, VXTransitionMoveInL::transitionWithDuration(0.1, b));
        // A 0.1 s transition needs about 7 frames; the limit of 30 leaves room, and the next line
        // checks that the hand-over did happen.
        framesUntilHandedOver(30);
        EXPECT_EQ(director->runningScene(), b);
        EXPECT_EQ(log, c.expected);
        EXPECT_TRUE(a->visible()) << "shown again, for a pop back to it";
    }
}

// Until it hands over, the incoming scene is the transition's alone: ended early, the transition
// must take it out and clean it up, or its actions and timers keep the whole tree alive.
TEST_F(VXTransitionSceneTest, ADirectorEndedMidTransitionExitsAndCleansUpBothScenes) {
    // The direct end() gives no frame after it, so the exits and cleanups must come from end()
    // itself: both exits first, then both cleanups.
    putUpLongTransition();
    director->end();
    EXPECT_EQ(log, (Log{"A.onExit", "B.onExit", "A.cleanup", "B.cleanup"}));
}

TEST_F(VXTransitionSceneTest, ATransitionReplacedBeforeItHandsOverExitsAndCleansUpBothScenes) {
    putUpLongTransition();
    director->replaceScene(VXScene::node());
    // replaceScene acts on the next frame, so the transition is torn down only here.
    frame();
    EXPECT_EQ(log, (Log{"A.onExit", "B.onExit", "A.cleanup", "B.cleanup"}));
}

TEST_F(VXTransitionSceneTest, APushedTransitionsOutgoingSceneComesBackOnPop) {
    RecordingScene* a = RecordingScene::sceneNamed("A", &log);
    director->runWithScene(a);
    // No frame runs between runWithScene and the push; the hand-over loop supplies the frames.
    director->pushScene(VXTransitionFade::transitionWithDuration(0.1, RecordingScene::sceneNamed("B", &log)));
    framesUntilHandedOver(30);
    log.clear();
    director->popScene();
    // The pop has no transition, so B exits and is cleaned up and A comes back within this single
    // frame.
    frame();
    EXPECT_EQ(director->runningScene(), a);
    EXPECT_EQ(log, (Log{"B.onExitTransitionDidStart", "B.onExit", "B.cleanup", "A.onEnter", "A.onEnterTransitionDidFinish"}));
}

TEST_F(VXTransitionSceneTest, TouchesAreOffWhileATransitionRunsAndAsBeforeAfterIt) {
    VXTouchDispatcher* dispatcher = director->touchDispatcher();
    director->runWithScene(VXScene::node());
    // Both starting settings are tried, so the check below shows the transition restores the
    // earlier value and does not just turn dispatch back on.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "touches were on" : "touches were off");
        dispatcher->setDispatchEvents(before);
        director->replaceScene(VXTransitionCrossFade::transitionWithDuration(0.1, VXScene::node()));
        // The replacement starts on this frame; the assertion below guards against checking
        // touches before the transition runs.
        frame();
        ASSERT_TRUE(director->runningScene()->isTransitionScene());
        EXPECT_FALSE(dispatcher->dispatchEvents());
        framesUntilHandedOver(30);
        EXPECT_FALSE(director->runningScene()->isTransitionScene());
        EXPECT_EQ(dispatcher->dispatchEvents(), before);
    }
}

TEST_F(VXTransitionSceneTest, ATransitionToNoSceneOrToTheRunningSceneIsRefused) {
    VXScene* running = VXScene::node();
    director->runWithScene(running);
    frame();
    // Refusal shows up as a null result from the class's constructor function; three different
    // classes are tried so the rule is not tied to one of them.
    EXPECT_EQ(VXTransitionFade::transitionWithDuration(0.1, nullptr), nullptr);
    EXPECT_EQ(VXTransitionCrossFade::transitionWithDuration(0.1, running), nullptr);
    EXPECT_EQ(VXTransitionSlideInR::transitionWithDuration(0.1, running), nullptr);
}

TEST_F(VXTransitionSceneTest, ATransitionWithNoRunningSceneEntersItsSceneOnce) {
    RecordingScene* b = RecordingScene::sceneNamed("B", &log);
    // The outgoing scene's sequence ends this one: it must still finish.
    director->runWithScene(VXTransitionSlideInL::transitionWithDuration(0.1, b));
    // framesUntilHandedOver answers 30 only if it gave up, so a count under 30 shows the hand-over
    // came on its own.
    EXPECT_LT(framesUntilHandedOver(30), 30);
    EXPECT_EQ(director->runningScene(), b);
    EXPECT_EQ(log, (Log{"B.onEnter", "B.onEnterTransitionDidFinish"}));
}

/// One transition class: how to make it, and whether it draws the incoming scene on top.
struct TransitionClass {
    // Used both as the printed case name and, in the instantiation, as the test name, so each
    // entry needs a different one.
    const char* name;
    std::function<VXTransitionScene*(double, VXScene*)> make;
    // Compared with what isInSceneOnTop reports on a freshly made transition of the class.
    bool inSceneOnTop;
};

using case_name::PrintTo;

// The lambda captures nothing, so one std::function type fits every class's static
// transitionWithDuration, and one parameter list can hold all the classes.
template <class T>
TransitionClass transitionClass(const char* name, bool inSceneOnTop) {
    return {name, [](double d, VXScene* s) -> VXTransitionScene* { return T::transitionWithDuration(d, s); },
            inSceneOnTop};
}

class EveryTransitionTest : public VXTransitionSceneTest, public ::testing::WithParamInterface<TransitionClass> {};

TEST_P(EveryTransitionTest, HandsOverAfterItsDurationWithBothScenesReset) {
    const TransitionClass& kind = GetParam();
    VXScene* a = VXScene::node();
    director->runWithScene(a);
    frame();
    // There and back: a transition of duration 0 still runs its actions and hands over later.
    struct Leg {
        double duration;
        VXScene *from, *to;
    };
    VXScene* b = VXScene::node();
    // The second leg brings A back through a transition of duration 0, after A was the outgoing
    // scene of the first leg, so the reset values below also show that a scene can be shown again
    // after being handed over from.
    for (const Leg leg : {Leg{0.25, a, b}, Leg{0, b, a}}) {
        SCOPED_TRACE(leg.duration);
        VXTransitionScene* transition = kind.make(leg.duration, leg.to);
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->isInSceneOnTop(), kind.inSceneOnTop);
        director->replaceScene(transition);
        frame();
        ASSERT_EQ(director->runningScene(), transition);
        // Counting 60 frames a second: 0.25 s gives 15 frames, so the hand-over must take at least
        // 15 frames and at most 25. For the 0 s leg the bound is 0 frames and the limit 10.
        const int durationFrames = int(leg.duration * 60);
        EXPECT_GE(framesUntilHandedOver(durationFrames + 10), durationFrames);
        ASSERT_EQ(director->runningScene(), leg.to);
        // Whatever a transition moved, scaled, turned or hid on either scene must be undone by the
        // time it hands over.
        for (VXScene* scene : {leg.from, leg.to}) {
            EXPECT_TRUE(scene->visible());
            EXPECT_EQ(scene->position(), CGPointZero);
            EXPECT_EQ(scene->scale(), 1.0f);
            EXPECT_EQ(scene->rotation(), 0.0f);
        }
        // Nothing in this fixture turns dispatch off, so it must be back on once each leg hands
        // over.
        EXPECT_TRUE(director->touchDispatcher()->dispatchEvents());
        EXPECT_EQ(transition->childrenCount(), 0u) << "its layers go with it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, EveryTransitionTest,
    ::testing::Values(transitionClass<VXTransitionRotoZoom>("RotoZoom", true),
                      transitionClass<VXTransitionJumpZoom>("JumpZoom", true),
                      transitionClass<VXTransitionMoveInL>("MoveInL", true),
                      transitionClass<VXTransitionMoveInR>("MoveInR", true),
                      transitionClass<VXTransitionMoveInT>("MoveInT", true),
                      transitionClass<VXTransitionMoveInB>("MoveInB", true),
                      transitionClass<VXTransitionSlideInL>("SlideInL", false),
                      transitionClass<VXTransitionSlideInR>("SlideInR", true),
                      transitionClass<VXTransitionSlideInT>("SlideInT", false),
                      transitionClass<VXTransitionSlideInB>("SlideInB", true),
                      transitionClass<VXTransitionShrinkGrow>("ShrinkGrow", true),
                      transitionClass<VXTransitionFade>("Fade", true),
                      transitionClass<VXTransitionCrossFade>("CrossFade", true),
                      transitionClass<VXTransitionFlipX>("FlipX", true),
                      transitionClass<VXTransitionFlipY>("FlipY", true),
                      transitionClass<VXTransitionFlipAngular>("FlipAngular", true),
                      transitionClass<VXTransitionZoomFlipX>("ZoomFlipX", true),
                      transitionClass<VXTransitionZoomFlipY>("ZoomFlipY", true),
                      transitionClass<VXTransitionZoomFlipAngular>("ZoomFlipAngular", true),
                      transitionClass<VXTransitionProgressRadialCCW>("ProgressRadialCCW", false),
                      transitionClass<VXTransitionProgressRadialCW>("ProgressRadialCW", false),
                      transitionClass<VXTransitionProgressHorizontal>("ProgressHorizontal", false),
                      transitionClass<VXTransitionProgressVertical>("ProgressVertical", false),
                      transitionClass<VXTransitionProgressInOut>("ProgressInOut", false),
                      transitionClass<VXTransitionProgressOutIn>("ProgressOutIn", false),
                      transitionClass<VXTransitionPageTurn>("PageTurn", false),
                      transitionClass<VXTransitionTurnOffTiles>("TurnOffTiles", false),
                      transitionClass<VXTransitionSplitCols>("SplitCols", true),
                      transitionClass<VXTransitionSplitRows>("SplitRows", true),
                      transitionClass<VXTransitionFadeTR>("FadeTR", false),
                      transitionClass<VXTransitionFadeBL>("FadeBL", false),
                      transitionClass<VXTransitionFadeUp>("FadeUp", false),
                      transitionClass<VXTransitionFadeDown>("FadeDown", false)),
    [](const ::testing::TestParamInfo<TransitionClass>& info) { return std::string(info.param.name); });

}  // namespace
