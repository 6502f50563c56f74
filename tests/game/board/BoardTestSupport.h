#pragma once
// The launch the board tests run on: AppController's real director and GL view on the
// main run loop's manual clock (one display-link frame per 1/60 s), the sprite sheet
// loaded, a plain running scene, and every sound number the game asks for recorded.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdlib>
#include <string>
#include <vector>

// Platform
#include "platform/Documents.h"
#include "platform/MainScreen.h"
#include "platform/RunLoop.h"
#include "platform/TouchTracker.h"
#include "platform/UserDefaults.h"

// Vexel
#include "engine/runtime/ScreenInfo.h"
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXGLView.h"
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/app/AppController.h"
#include "game/board/BoardLayer.h"
#include "game/board/GameControl.h"
#include "game/board/SoundEffect.h"
#include "game/services/ATTManager.h"
#include "game/services/AdManager.h"
#include "game/services/AdmobAdapter.h"
#include "game/services/ChartboostAdapter.h"
#include "game/services/ConsentManager.h"
#include "game/services/GameCenterHelper.h"
#include "game/services/SocialShare.h"
#include "tests/support/SignedInPlayer.h"
#include "tests/support/TemporaryDirectory.h"

class LaunchedGameTest : public ::testing::Test {
protected:
    static constexpr double kStart = 100;
    static constexpr double kFrame = 1.0 / 60;

    TemporaryDirectory dataDirectory;

    void SetUp() override { launch("phone"); }
    void TearDown() override { shutDown(); }

    /// Launches on the named device profile with a plain running scene; random() seeded with 7.
    void launch(const char* device) {
        platform::MainScreen::setProfile(*platform::DeviceProfile::named(device));
        // Each test keeps its settings and saves apart: tests run side by side.
        platform::UserDefaults::setDirectory(dataDirectory.path());
        platform::setDocumentsDirectory(dataDirectory.path());
        signInPlayer(dataDirectory.path());  // no sign-in screen over the taps
        platform::RunLoop::main().useManualClock(kStart);
        now = kStart;
        app = AppController::controllerWithHost(nullptr);
        app->setTitleSceneFactory([] { return VXScene::node(); });
        ASSERT_TRUE(app->didFinishLaunching()) << "no OpenGL ES context (is SDL_VIDEODRIVER=offscreen set?)";
        scene = app->director()->runningScene();
        SoundEffect::sharedSoundEffect()->setPlayObserver([this](int n) { sounds.push_back(n); });
        srandom(7);
    }
    /// Ends the director and drops the game's singletons, so a new launch starts afresh.
    virtual void shutDown() {
        SoundEffect::purgeSharedSoundEffect();
        GameCenterHelper::purgeSharedGameCenterHelper();
        VXDirector::purgeSharedDirector();
        GameControl::purgeSharedGameControl();
        // After the scenes, which hold the ad facade; the title scene starts the privacy chain.
        AdManager::purgeSharedAdManager();
        ChartboostAdapter::purgeSharedAdapter();
        AdmobAdapter::purgeSharedAdapter();
        ConsentManager::purgeSharedManager();
        ATTManager::purgeSharedManager();
        SocialShare::purgeShared();
        ScreenInfo::resetForTesting();
        app = nullptr;
        scene = nullptr;
    }

    /// One display-link frame (and the delayed calls due by then).
    void frame() {
        now += kFrame;
        platform::RunLoop::main().advanceTo(now);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    /// Frames until done() holds; answers how many, or -1 after limit.
    template <class Done>
    int framesUntil(Done done, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (done()) return n;
        }
        return -1;
    }

    /// Selects, then confirms the group at cell (the first star goes at once).
    static void removeGroupAt(BoardLayer* board, Location cell) {
        board->selectGroupAt(cell);
        board->selectGroupAt(cell);
    }
    /// The recorded sounds without the score counter's steps (102).
    std::vector<int> soundsOtherThanTheCounter() const {
        std::vector<int> out;
        for (int n : sounds)
            if (n != 102) out.push_back(n);
        return out;
    }

    /// A finger down and up at a point of the view (points, origin top left) through the GL view.
    void tap(CGPoint viewPoint) {
        platform::TouchTracker tracker(
            [this](platform::TouchPhase phase, const platform::TouchSet& touches, const platform::TouchEvent& event) {
                app->window()->handleTouches(phase, touches, event);
            });
        tracker.report(1, platform::TouchPhase::Began, viewPoint, now);
        tracker.report(1, platform::TouchPhase::Ended, viewPoint, now);
    }
    /// tap() at a GL point of the phone's 320 × 480 design.
    void tapGL(CGPoint glPoint) { tap({glPoint.x, 480 - glPoint.y}); }

    double now = kStart;
    Ref<AppController> app;
    VXScene* scene = nullptr;
    std::vector<int> sounds;
};
