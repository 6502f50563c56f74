// The game scene's ad calls: the banner and a preload when it is built, the full-screen ad
// armed by the option panel and the game's end, the banner gone when the player leaves,
// and none of it after the remove-ads purchase.

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "game/scenes/GameScene.h"
#include "tests/game/scenes/SceneAdsSupport.h"

namespace {

TEST_F(SceneAdsTest, WithAdsOnTheSceneShowsTheBannerArmsAndTakesTheBannerAwayWhenLeaving) {
    enum Arming { OptionPanel, GameEnding };
    const struct {
        const char* name;
        Arming arming;
        const char* leave;
    } cases[] = {
        {"option panel, Main Menu", OptionPanel, "Main Menu"},
        {"game over, Okay", GameEnding, "Okay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setUpNetworks();
        const int requests = bannerNetwork().requestCount() + fullscreenNetwork().requestCount();
        GameScene* game = run<GameScene>(GameScene::scene());
        EXPECT_EQ(ads()->delegate(), game);
        EXPECT_EQ(navigation()->bannerViewCount(), 1u);
        EXPECT_EQ(bannerNetwork().requestCount() + fullscreenNetwork().requestCount(), requests + 3)
            << "the banner and one interstitial on each network";
        EXPECT_FALSE(ads()->canShowFullScreenAd());

        if (c.arming == OptionPanel) {
            game->createOptionMenu();
        } else {
            game->beginGameOver();
            game->gameOver();
        }
        EXPECT_TRUE(ads()->canShowFullScreenAd());
        press(game->panel(), c.leave);
        EXPECT_EQ(ads()->delegate(), nullptr);
        EXPECT_EQ(navigation()->bannerViewCount(), 0u);
        frames(60);
        shutDown();
        SetUp();
    }
}

TEST_F(SceneAdsTest, AfterTheRemoveAdsPurchaseTheGameSceneMakesNoAdCall) {
    GameControl::sharedGameControl()->setIsAdBannerOn(false);
    GameScene* game = run<GameScene>(GameScene::scene());
    game->createOptionMenu();
    game->beginGameOver();
    game->gameOver();
    press(game->panel(), "Okay");
    frames(60);
    EXPECT_EQ(ConsentManager::sharedManager()->delegate(), nullptr) << "the facade was never made";
    EXPECT_EQ(navigation()->bannerViewCount(), 0u);
    EXPECT_EQ(bannerNetwork().requestCount() + fullscreenNetwork().requestCount(), 0);
}

}  // namespace
