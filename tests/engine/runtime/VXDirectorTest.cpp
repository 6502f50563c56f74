// GoogleTest
#include <gtest/gtest.h>

// STD
#include <string>
#include <vector>

// Platform
#include "platform/MainScreen.h"
#include "platform/RunLoop.h"

// Vexel
#include "engine/runtime/VXActionManager.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/runtime/VXDirectorDisplayLink.h"
#include "engine/runtime/VXScene.h"
#include "engine/runtime/VXScheduler.h"
#include "engine/runtime/vxFPSImages.h"
#include "tests/support/RecordingScene.h"

namespace {

/// Counts the scheduler's ticks and keeps their delta times.
class TickCounter : public VXObject {
    VX_CLASS(TickCounter)

public:
    bool init() { return true; }
    // Deltas are kept in call order, one per scheduler tick.
    void update(double dt) { deltas.push_back(dt); }
    std::vector<double> deltas;
};

/// The director driven by the main run loop's manual clock; no view, so no GL.
class VXDirectorTest : public ::testing::Test {
protected:
    // Clock origin; at() offsets every time by this value.
    static constexpr double kStart = 100;

    void SetUp() override {
        platform::RunLoop::main().useManualClock(kStart);
        // The cast holds only while the default director class is the display-link one.
        director = static_cast<VXDirectorDisplayLink*>(VXDirector::sharedDirector());
        counter = vxNew<TickCounter>();
        // Priority 0 puts the counter after the action manager's update.
        director->scheduler()->scheduleUpdateForTarget(counter.get(), 0, false);
    }
    // Purged so each test gets a new director with a fresh frame count and scene stack.
    void TearDown() override { VXDirector::purgeSharedDirector(); }

    /// Advances the clock to kStart + seconds (one pass).
    void at(double seconds) { platform::RunLoop::main().advanceTo(kStart + seconds); }

    VXDirectorDisplayLink* director = nullptr;
    Ref<TickCounter> counter;
    std::vector<std::string> log;
};

// Frames fall at 1/60, 2/60 and 3/60 + 0.01. The third delta is measured from the previous frame
// at 2/60, giving 1/60 + 0.01. The first delta is 0.
TEST_F(VXDirectorTest, FirstFrameAfterStartAnimationHasDeltaZeroThenTheLinkInterval) {
    director->startAnimation();
    EXPECT_TRUE(director->isAnimating());
    at(1.0 / 60);
    at(2.0 / 60);
    at(2.5 / 60);  // not due yet: no frame
    at(3.0 / 60 + 0.01);
    ASSERT_EQ(counter->deltas.size(), 3u);
    EXPECT_EQ(counter->deltas[0], 0);
    EXPECT_NEAR(counter->deltas[1], 1.0 / 60, 1e-9);
    EXPECT_NEAR(counter->deltas[2], 1.0 / 60 + 0.01, 1e-9);
    EXPECT_EQ(director->totalFrames(), 3u);

    // Forces the delta of the next frame only to zero.
    director->setNextDeltaTimeZero(true);
    at(5.0 / 60);
    EXPECT_EQ(counter->deltas.back(), 0);
}

// Pausing sets the interval to 0.25 s, so one second of clock yields 4 drawn frames and no ticks.
// Resume restores 1/60 and zeroes the first delta after it.
TEST_F(VXDirectorTest, PauseDrawsFourTimesASecondWithoutTickingAndResumeZeroesTheNextDelta) {
    director->startAnimation();
    at(1.0 / 60);
    director->pause();
    director->pause();  // a second pause must not overwrite the interval to restore
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(director->animationInterval(), 0.25);
    const uint64_t framesBefore = director->totalFrames();
    // Advances from 2/60 to 62/60 in 60 steps of 1/60, one second in all.
    for (int step = 1; step <= 60; ++step) at(1.0 / 60 + step / 60.0);
    EXPECT_EQ(director->totalFrames() - framesBefore, 4u);
    EXPECT_EQ(counter->deltas.size(), 1u) << "the scheduler must not tick while paused";

    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(director->animationInterval(), 1.0 / 60);
    // The first frame after resume has delta 0; the next has a normal 1/60.
    at(1.0 / 60 + 61 / 60.0);
    at(1.0 / 60 + 62 / 60.0);
    ASSERT_EQ(counter->deltas.size(), 3u);
    EXPECT_EQ(counter->deltas[1], 0);
    EXPECT_NEAR(counter->deltas[2], 1.0 / 60, 1e-9);
}

TEST_F(VXDirectorTest, StopAnimationStopsFrames) {
    director->startAnimation();
    at(1.0 / 60);
    director->stopAnimation();
    EXPECT_FALSE(director->isAnimating());
    // A full second passes with animation stopped, and the count stays at the single frame from
    // before.
    at(1);
    EXPECT_EQ(director->totalFrames(), 1u);
}

TEST_F(VXDirectorTest, TheThreadLoopAnimatesAndDrawsUntilTheRunLoopStops) {
    EXPECT_STREQ(VXDirector::defaultDirector(), director->className());
    platform::RunLoop& loop = platform::RunLoop::main();
    // Six frames fall in the first tenth of a second (the first at 1/60 s).
    loop.performAfterDelay(0.1 + 1e-6, [&loop] { loop.stop(); });
    // threadMainLoop starts the animation itself and returns when the loop stops. The extra 1e-6
    // lets the frame at 6/60 run before the stop.
    director->threadMainLoop();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(director->totalFrames(), 6u);
    EXPECT_EQ(counter->deltas.size(), 6u);
}

TEST_F(VXDirectorTest, RunWithSceneEntersAndDrawsTheSceneAtOnce) {
    // runWithScene draws one frame at once, so the scene is entered without a drawScene call.
    director->runWithScene(RecordingScene::sceneNamed("A", &log));
    EXPECT_EQ(director->totalFrames(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"A.onEnter", "A.onEnterTransitionDidFinish"}));
    EXPECT_TRUE(director->runningScene()->isRunning());
}

TEST_F(VXDirectorTest, SceneOperationsSwitchAtTheNextFrameWithLifecycleInOrder) {
    // Each case runs A, applies an operation, and expects that lifecycle log at the next
    // drawScene, with the named scene running afterwards.
    struct Case {
        const char* name;
        void (*operation)(VXDirector*, std::vector<std::string>*);
        std::vector<std::string> expected;
        const char* runningAfter;
    };
    // Push exits A without cleanup. Replace also cleans A. In push-then-pop, B appears nowhere in
    // the log because it is popped before it ever runs.
    const Case cases[] = {
        {"push", [](VXDirector* d, std::vector<std::string>* log) { d->pushScene(RecordingScene::sceneNamed("B", log)); },
         {"A.onExitTransitionDidStart", "A.onExit", "B.onEnter", "B.onEnterTransitionDidFinish"}, "B"},
        {"replace", [](VXDirector* d, std::vector<std::string>* log) { d->replaceScene(RecordingScene::sceneNamed("B", log)); },
         {"A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "B.onEnter", "B.onEnterTransitionDidFinish"}, "B"},
        {"push then pop", [](VXDirector* d, std::vector<std::string>* log) {
             d->pushScene(RecordingScene::sceneNamed("B", log));
             d->popScene();
         },
         {"A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "A.onEnter", "A.onEnterTransitionDidFinish"}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        director->runWithScene(RecordingScene::sceneNamed("A", &log));
        log.clear();
        c.operation(director, &log);
        EXPECT_TRUE(log.empty()) << "nothing switches before the next frame";
        // The queued scene switch happens here, during the frame.
        director->drawScene();
        EXPECT_EQ(log, c.expected);
        ASSERT_NE(director->runningScene(), nullptr);
        EXPECT_EQ(static_cast<RecordingScene*>(director->runningScene())->name(), c.runningAfter);
        // end empties the stack, so each case starts with no running scene.
        director->end();
        EXPECT_EQ(director->runningScene(), nullptr);
        EXPECT_EQ(director->sceneStackCount(), 0u);
    }
}

TEST_F(VXDirectorTest, ATransitionSceneKeepsTheExitAndEntryOfTheScenesItJoins) {
    director->runWithScene(RecordingScene::sceneNamed("A", &log));
    log.clear();
    // The third argument makes T a transition. Replacing A with it enters T but leaves A running:
    // A gets no exit calls.
    director->replaceScene(RecordingScene::sceneNamed("T", &log, true));
    director->drawScene();
    EXPECT_EQ(log, (std::vector<std::string>{"T.onEnter", "T.onEnterTransitionDidFinish"})) << "A left running";

    log.clear();
    // Replacing the transition exits and cleans T only; entering B is left to the transition.
    director->replaceScene(RecordingScene::sceneNamed("B", &log));
    director->drawScene();
    EXPECT_EQ(log, (std::vector<std::string>{"T.onExitTransitionDidStart", "T.onExit", "T.cleanup"}))
        << "B left to the transition to enter";
}

TEST_F(VXDirectorTest, PopToSceneStackLevelExitsAndCleansTheScenesAbove) {
    director->runWithScene(RecordingScene::sceneNamed("A", &log));
    director->pushScene(RecordingScene::sceneNamed("B", &log));
    director->drawScene();
    director->pushScene(RecordingScene::sceneNamed("C", &log));
    log.clear();

    // Level 5 exceeds the stack count of 3, so nothing is popped or logged.
    director->popToSceneStackLevel(5);  // above the count: nothing
    EXPECT_EQ(director->sceneStackCount(), 3u);
    EXPECT_TRUE(log.empty());

    // C was pushed but never drawn, so it is only cleaned. B was running, so it is exited and then
    // cleaned.
    director->popToRootScene();
    EXPECT_EQ(director->sceneStackCount(), 1u);
    // C never ran: cleaned only. B runs: exited and cleaned.
    EXPECT_EQ(log, (std::vector<std::string>{"C.cleanup", "B.onExitTransitionDidStart", "B.onExit", "B.cleanup"}));
    EXPECT_FALSE(director->sendCleanupToScene());
}

TEST_F(VXDirectorTest, PopToLevelZeroAndPoppingTheLastSceneEndTheDirector) {
    director->runWithScene(RecordingScene::sceneNamed("A", &log));
    // Level 0 ends the director: no running scene, and A is cleaned.
    director->popToSceneStackLevel(0);
    EXPECT_EQ(director->runningScene(), nullptr);
    EXPECT_EQ(log.back(), "A.cleanup");

    director->runWithScene(RecordingScene::sceneNamed("B", &log));
    // Popping the only scene also ends the director.
    director->popScene();
    EXPECT_EQ(director->runningScene(), nullptr);
    EXPECT_EQ(log.back(), "B.cleanup");
}

TEST_F(VXDirectorTest, ReplaceOrPopOnAnEmptyStackIsSafe) {
    // Popping an empty stack leaves it empty; replaceScene on an empty stack then pushes A, which
    // is entered at the next draw.
    director->popScene();
    EXPECT_EQ(director->sceneStackCount(), 0u);
    director->replaceScene(RecordingScene::sceneNamed("A", &log));
    EXPECT_EQ(director->sceneStackCount(), 1u);
    director->drawScene();
    EXPECT_EQ(log, (std::vector<std::string>{"A.onEnter", "A.onEnterTransitionDidFinish"}));
}

TEST_F(VXDirectorTest, TheActionManagerIsTheFirstUpdateOfTheScheduler) {
    EXPECT_NE(director->actionManager(), nullptr);
    EXPECT_NE(director->scheduler(), nullptr);
    // At least two retains: the director's and the scheduler's, which holds the manager as an
    // update target.
    EXPECT_GE(director->actionManager()->retainCount(), 2u) << "the scheduler keeps its update target";
}

TEST_F(VXDirectorTest, StatisticsGlyphImageFollowsTheRunningDevice) {
    // The plain image serves phone and tablet. Tall-phone uses the retina phone image. Only the
    // retina tablet has its own.
    const struct {
        const char* profile;
        const uint8_t* image;
        size_t length;
    } cases[] = {
        {"phone", kVXFPSImage, kVXFPSImageLength},
        {"phone-retina", kVXFPSImageRetinaPhone, kVXFPSImageRetinaPhoneLength},
        {"tall-phone", kVXFPSImageRetinaPhone, kVXFPSImageRetinaPhoneLength},
        {"tablet", kVXFPSImage, kVXFPSImageLength},
        {"tablet-retina", kVXFPSImageRetinaPad, kVXFPSImageRetinaPadLength},
    };
    for (const auto& c : cases) {
        // The screen profile is global, so the default is set back after the loop.
        platform::MainScreen::setProfile(*platform::DeviceProfile::named(c.profile));
        const uint8_t* data = nullptr;
        size_t length = 0;
        director->getFPSImageData(&data, &length);
        // Compared as pointers: the director must hand out the shared image data itself, not a
        // copy.
        EXPECT_EQ(data, c.image) << c.profile;
        EXPECT_EQ(length, c.length) << c.profile;
    }
    platform::MainScreen::setProfile(platform::DeviceProfile::defaultProfile());
}

struct DesignCase {
    const char* name;
    platform::DeviceProfile screen;
    CGSize winSize;
    bool longScreen;
};

TEST(VXDirectorProjectionTest, DesignSizeFollowsTheScreen) {
    using platform::DeviceIdiom;
    // Phones keep 320 on the short side, and the long side scales by 320/375 (667 → 569.07, 812 →
    // 692.91). Tablets keep 768 wide (1366 × 768 / 1024 = 1024.5). Only the 812 × 375 screens,
    // beyond 2:1, count as long; exactly 2:1 does not.
    const DesignCase cases[] = {
        {"tall phone", {"t", {375, 667}, 2, DeviceIdiom::Phone}, {320, 667 * 320 / 375.0}, false},
        {"long phone", {"l", {375, 812}, 3, DeviceIdiom::Phone}, {320, 812 * 320 / 375.0}, true},
        {"phone", {"p", {320, 480}, 1, DeviceIdiom::Phone}, {320, 480}, false},
        {"exactly 2:1", {"x", {320, 640}, 2, DeviceIdiom::Phone}, {320, 640}, false},
        {"tablet", {"a", {768, 1024}, 1, DeviceIdiom::Tablet}, {768, 1024}, false},
        {"large tablet", {"b", {1024, 1366}, 2, DeviceIdiom::Tablet}, {768, 1024.5}, false},
        {"landscape long", {"w", {812, 375}, 3, DeviceIdiom::Phone}, {812 * 320 / 375.0, 320}, true},
    };
    for (const DesignCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Screen info is cached, so it is reset before each profile is set.
        ScreenInfo::resetForTesting();
        platform::MainScreen::setProfile(c.screen);
        auto* director = static_cast<VXDirectorIOS*>(VXDirector::sharedDirector());
        // All three projection kinds give the same design size.
        for (int32_t kind : {0, 1, 2}) {
            director->setProjection(kind);
            EXPECT_NEAR(director->winSize().width, c.winSize.width, 1e-9);
            EXPECT_NEAR(director->winSize().height, c.winSize.height, 1e-9);
            EXPECT_EQ(director->projection(), kind);
        }
        EXPECT_EQ(director->isPhoneX(), c.longScreen);
        EXPECT_EQ(ScreenInfo::isPhoneX(), c.longScreen);
        // Purged so the next case's director is built for the new screen.
        VXDirector::purgeSharedDirector();
    }
}

}  // namespace
