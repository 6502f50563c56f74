// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// Platform
#include "platform/Documents.h"
#include "platform/MainScreen.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

// Vexel
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXGLView.h"
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/app/AppController.h"
#include "game/board/GameControl.h"
#include "game/services/GameCenterHelper.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusablePaths.h"

namespace {

/// The launch without a host window system: a hidden view on a real GL context.
class AppControllerTest : public ::testing::Test {
protected:
    // Every setting and document path points into the temporary directory, so no test reads what
    // another wrote.
    void SetUp() override {
        platform::MainScreen::setProfile(platform::DeviceProfile::defaultProfile());
        platform::UserDefaults::setDirectory(settings.path());
        platform::setDocumentsDirectory(settings.path());
        platform::RunLoop::main().useManualClock(100);
        app = AppController::controllerWithHost(nullptr);
        // The factory must be in place before didFinishLaunching runs; the counter lets tests
        // check how often the launch asked for a title scene.
        app->setTitleSceneFactory([this] {
            ++titleScenesMade;
            return VXScene::node();
        });
        // Launching answers false when it cannot get a GL context, and nothing after it would then
        // have a director to test.
        ASSERT_TRUE(app->didFinishLaunching()) << "no OpenGL ES context (is SDL_VIDEODRIVER=offscreen set?)";
        director = app->director();
    }
    // Purging the shared director lets the next test's launch build a new one.
    void TearDown() override { VXDirector::purgeSharedDirector(); }

    TemporaryDirectory settings;
    Ref<AppController> app;
    // Not owned here: the pointer is taken from the app once launching has succeeded.
    VXDirectorIOS* director = nullptr;
    int titleScenesMade = 0;
};

TEST_F(AppControllerTest, LaunchConfiguresTheDirectorAndRunsTheTitleSceneOnce) {
    EXPECT_EQ(director->view(), app->window());
    EXPECT_EQ(director->animationInterval(), 1.0 / 60);
    EXPECT_EQ(director->projection(), kVXDirectorProjection2D);
    // The default device profile gives a scale factor of 2 and the 750 × 1334 surface checked
    // next.
    EXPECT_EQ(director->contentScaleFactor(), 2);
    EXPECT_EQ(app->window()->surfaceSize(), (CGSize{750, 1334}));
    EXPECT_EQ(director->delegate(), static_cast<VXDirectorDelegate*>(app->navController()));
    EXPECT_TRUE(app->navController()->isNavigationBarHidden());
    EXPECT_EQ(app->adManager(), nullptr) << "the scenes reach the ad facade themselves";
    EXPECT_EQ(app->control(), GameControl::sharedGameControl());
    EXPECT_EQ(app->gamecenter(), GameCenterHelper::sharedGameCenterHelper());
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(titleScenesMade, 1);
    ASSERT_NE(director->runningScene(), nullptr);
    EXPECT_EQ(director->totalFrames(), 1u) << "running the first scene draws one frame at once";

    // A second layout must reshape the view without asking for another title scene.
    app->window()->layoutSubviews();  // a later layout reshapes again
    EXPECT_EQ(titleScenesMade, 1);
}

TEST_F(AppControllerTest, LifecycleEventsReachTheDirectorOnlyWhileItIsVisible) {
    struct Step {
        void (AppController::*event)();
        bool presentedOver;
        bool paused;
        bool animating;
    };
    // The rows run in order and each builds on the state the one before it left, so reordering
    // them changes what they prove. A screen presented over the director keeps resigning from
    // pausing it, and keeps going to the background from stopping its animation.
    const Step steps[] = {
        {&AppController::willResignActive, true, false, true},   // a leaderboard is over the director
        {&AppController::willResignActive, false, true, true},
        {&AppController::didBecomeActive, false, false, true},
        {&AppController::didEnterBackground, true, false, true},
        {&AppController::didEnterBackground, false, false, false},
        {&AppController::willEnterForeground, false, false, true},
    };
    for (const Step& step : steps) {
        if (step.presentedOver) app->navController()->presentViewController({.title = "Leaderboard"});
        (app.get()->*step.event)();
        // The presented screen is dismissed before the checks, so they read what the event itself
        // did.
        app->navController()->dismissViewController();
        EXPECT_EQ(director->isPaused(), step.paused);
        EXPECT_EQ(director->isAnimating(), step.animating);
    }
}

TEST_F(AppControllerTest, BecomingActiveAndTimeChangesZeroTheNextDeltaEvenUnderAnotherScreen) {
    for (void (AppController::*event)() : {&AppController::didBecomeActive, &AppController::significantTimeChange}) {
        // Cleared before each event, so the check shows that this event set the flag.
        director->setNextDeltaTimeZero(false);
        app->navController()->presentViewController({.title = "Leaderboard"});
        (app.get()->*event)();
        EXPECT_TRUE(director->nextDeltaTimeZero());
        app->navController()->dismissViewController();
    }
}

TEST_F(AppControllerTest, AScreenPresentedWhileAwayLeavesTheDirectorRunningOnReturn) {
    app->willResignActive();
    app->didEnterBackground();
    app->navController()->presentViewController({.title = "Sign In"});
    // The Sign In screen is still up when the app comes back, yet the director must end up neither
    // paused nor stopped.
    app->willEnterForeground();
    app->didBecomeActive();
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(director->isAnimating());
    app->navController()->dismissViewController();
}

TEST_F(AppControllerTest, TheWindowCanBeReplaced) {
    // The Ref keeps the launched view alive while the controller holds no window.
    Ref<VXGLView> launched(app->window());
    app->setWindow(nullptr);
    EXPECT_EQ(app->window(), nullptr);
    app->setWindow(launched.get());
    EXPECT_EQ(app->window(), launched.get());
}

TEST_F(AppControllerTest, TerminationEndsTheDirector) {
    app->willTerminate();
    // Termination also drops the controller's GameCenterHelper.
    EXPECT_EQ(app->gamecenter(), nullptr) << "the leaderboard helper it dropped is not kept";
    EXPECT_EQ(director->runningScene(), nullptr);
    EXPECT_EQ(director->view(), nullptr);
    EXPECT_FALSE(director->isAnimating());
}

/// Launches on directory for settings and documents with a plain title scene, then ends the
/// director; answers what the launch logged. Once per process: the game's singletons stay.
std::string launchOn(const std::string& directory) {
    platform::MainScreen::setProfile(platform::DeviceProfile::defaultProfile());
    platform::UserDefaults::setDirectory(directory);
    platform::setDocumentsDirectory(directory);
    platform::RunLoop::main().useManualClock(100);
    // Capture begins before the controller is made, so anything its construction writes to stderr
    // is in the answer too.
    testing::internal::CaptureStderr();
    const Ref<AppController> app = AppController::controllerWithHost(nullptr);
    app->setTitleSceneFactory([] { return VXScene::node(); });
    EXPECT_TRUE(app->didFinishLaunching());
    const std::string log = testing::internal::GetCapturedStderr();
    VXDirector::purgeSharedDirector();
    return log;
}

class AppControllerUnusableDataTest : public ::testing::TestWithParam<UnusablePath> {};

TEST_P(AppControllerUnusableDataTest, IsSaidInOneLineAtLaunchAndNotAgainByItsFilesReadsOrWrites) {
    const UnusablePath& c = GetParam();
    TemporaryDirectory scratch;
    // c.at builds the unusable path under the scratch directory; an empty answer would make the
    // launch test nothing.
    const std::string directory = c.at(scratch.file("data"));
    ASSERT_FALSE(directory.empty());
    std::optional<WithoutPermissionOverride> bound;
    // Held only for cases that set needsPermissions, and reset before the log is compared.
    if (c.needsPermissions) bound.emplace();

    std::string log = launchOn(directory);
    testing::internal::CaptureStderr();
    // Three writes to the settings after launch; whatever they print is added to the launch log.
    for (int value = 1; value <= 3; ++value) platform::UserDefaults::shared().setInteger(value, "Tries");
    log += testing::internal::GetCapturedStderr();
    bound.reset();

    // The whole log must be this one line: the launch says it once, and the setting writes add
    // nothing.
    EXPECT_EQ(log, "AppController: the data directory '" + directory + "' cannot be used (" + c.reason +
                       "); settings, scores and games will not be kept\n")
        << "one line: the settings' reads and failed writes add none";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AppControllerUnusableDataTest, ::testing::ValuesIn(kUnusableDirectories),
                         [](const auto& info) { return unusable::testName(info.param.kind); });

TEST(MyNavigationControllerTest, KeepsThePortraitOnly) {
    auto* director = static_cast<VXDirectorIOS*>(VXDirector::sharedDirector());
    MyNavigationController* controller = MyNavigationController::controllerWithRootViewController(director);
    director->setDelegate(controller);
    // The number is compared as it stands; the cases below show which orientations the director
    // accepts: both portraits and no landscape.
    EXPECT_EQ(controller->supportedInterfaceOrientations(), 2);
    const std::pair<int, bool> cases[] = {{UIInterfaceOrientationPortrait, true},
                                          {UIInterfaceOrientationPortraitUpsideDown, true},
                                          {UIInterfaceOrientationLandscapeLeft, false},
                                          {UIInterfaceOrientationLandscapeRight, false}};
    for (const auto& [orientation, allowed] : cases)
        EXPECT_EQ(director->shouldAutorotateToInterfaceOrientation(orientation), allowed) << orientation;
    EXPECT_EQ(controller->visibleViewController(), static_cast<VXObject*>(director));
    // The test made the shared director itself, outside any fixture, so it purges it for the tests
    // that follow.
    VXDirector::purgeSharedDirector();
}

}  // namespace
