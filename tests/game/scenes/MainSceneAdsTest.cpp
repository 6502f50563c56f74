// The title scene's delayed ad step: the facade made 0.5 s after the scene is built while
// ads are on, a due full-screen ad shown then, and nothing once the scene is leaving.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/transitions/VXTransitionCrossFade.h"

// Glintor
#include "game/scenes/MainScene.h"
#include "tests/game/scenes/SceneAdsSupport.h"

namespace {

// The frame count taken as the title scene's 0.5 s step; the tests look 5 frames to either side of
// it.
constexpr int kHalfSecond = 30;

TEST_F(SceneAdsTest, TheDelayedStepMakesTheFacadeOnlyWhileAdsAreOnAndTheTitleSceneStays) {
    enum Leaving { Stays, Replaced, CrossFaded };
    const struct {
        const char* name;
        bool adsOn;
        Leaving leaving;
        bool facade;
    } cases[] = {
        {"ads on", true, Stays, true},
        {"ads removed", false, Stays, false},
        {"replaced before the step", true, Replaced, false},
        {"cross-fading to the game before the step", true, CrossFaded, false},
    };
    // Each case ends with shutDown() then SetUp(), so the next one starts from a fresh launch; the
    // Ref to the title is dropped before the shutdown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameControl::sharedGameControl()->setIsAdBannerOn(c.adsOn);
        Ref<MainScene> title = run<MainScene>(MainScene::scene());
        frames(5);
        if (c.leaving == Replaced) app->director()->replaceScene(VXScene::node());
        if (c.leaving == CrossFaded)
            app->director()->replaceScene(VXTransitionCrossFade::transitionWithDuration(0.5, VXScene::node()));
        // Counted from the replacement, this passes the 0.5 s step in every case, so the facade
        // exists only where ads are on and the title stayed.
        frames(kHalfSecond + 5);
        EXPECT_EQ(title->fullScreenAD() != nullptr, c.facade);
        EXPECT_EQ(ConsentManager::sharedManager()->delegate() != nullptr, c.facade) << "the privacy chain starts with it";
        title = nullptr;
        shutDown();
        SetUp();
    }
}

TEST_F(SceneAdsTest, AnArmedReturnShowsOneAdAndASecondReturnWithinTwentyMinutesShowsNone) {
    setUpNetworks();
    useTestClock();
    for (const bool shows : {true, false}) {
        SCOPED_TRACE(shows ? "first return" : "second return");
        // Both networks are loaded again each round, so only the elapsed time tells the rounds
        // apart.
        loadAds(true, true);
        run<MainScene>(MainScene::scene());
        // Frames kHalfSecond - 5 and kHalfSecond + 5 bracket the step.
        frames(kHalfSecond - 5);
        EXPECT_FALSE(modal()->isShowing()) << "not before 0.5 s";
        frames(10);
        EXPECT_EQ(modal()->isShowing(), shows);
        if (shows) {
            EXPECT_TRUE(modal()->pressButton(platform::AdNetworkScript::kCloseLabel));
        }
        // The second return comes 600 on the test clock later, inside the twenty minutes.
        clock += 600;
    }
}

}  // namespace
