// The game's leaderboard front: sign-in on the modal layer, the report rule at game
// over, the leaderboard screen, and completions from any thread handled on the main one.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

// Platform
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/services/ServiceSettings.h"

// Glintor
#include "game/services/GameCenterHelper.h"
#include "game/ui/ModalLayer.h"
#include "tests/support/DirectorViewTest.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using platform::LeaderboardService;
using platform::ServiceError;
using Scores = std::map<std::string, int64_t>;

// The identifiers leaderboardIdentifier gives for mode 0 and mode 1.
const std::string kClassic = "com.example.glintor.classic";
const std::string kEndless = "com.example.glintor.endless";

class GameCenterHelperTest : public DirectorViewTest {
protected:
    void SetUp() override {
        DirectorViewTest::SetUp();
        platform::UserDefaults::setDirectory(data.path());
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
    }
    void TearDown() override {
        GameCenterHelper::purgeSharedGameCenterHelper();  // a test may have made one
        DirectorViewTest::TearDown();
    }

    /// Writes the stand-in's file: the signed-in flag and the stored bests.
    void store(bool signedIn, const Scores& scores) const {
        platform::PropertyList file = platform::PropertyList::newDictionary();
        file.set("SignedIn", platform::PropertyList::ofBoolean(signedIn));
        platform::PropertyList list = platform::PropertyList::newDictionary();
        for (const auto& [identifier, score] : scores) list.set(identifier, platform::PropertyList::ofInteger(score));
        file.set("Scores", list);
        const std::vector<uint8_t> bytes = file.toBinary();
        std::ofstream(data.file(LeaderboardService::kFileName), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    /// The helper on a service of the data directory, signed in at "launch".
    Ref<GameCenterHelper> launch(LeaderboardService& service) {
        // vxNew builds the helper through the lambda, which ties it to the given service;
        // authentication and the settle after it leave the player signed in or the sign-in screen
        // showing, per the stored flag.
        Ref<GameCenterHelper> helper =
            vxNew<GameCenterHelper>([&](GameCenterHelper& h) { return h.initWithService(&service); });
        helper->authenticateLocalPlayer();
        settle();
        return helper;
    }

    /// Runs what the service and the helper have posted to the main run loop.
    static void settle() {
        // Several passes, so work that a completion posts during one pass also runs.
        for (int pass = 0; pass < 4; ++pass) platform::RunLoop::main().runPass();
    }

    TemporaryDirectory data;
};

// Per the rows, only a score above the stored best is reported, and a first score only when above
// 0; mode 1 goes to the endless board and any other to classic; a load or report failure is kept
// as lastError. Signed out, nothing is loaded, so the load failure leaves no error.
TEST_F(GameCenterHelperTest, GameOverReportsOnlyAScoreThatBeatsTheStoredOne) {
    const ServiceError loadFailed{7, "load failed"};
    const ServiceError reportFailed{8, "report failed"};
    const struct {
        const char* name;
        bool signedIn;
        Scores stored;
        std::optional<ServiceError> loadFailure, reportFailure;
        int score, mode;
        Scores after;
        std::optional<ServiceError> lastError;
    } flows[] = {
        {"signed out: nothing loaded", false, {}, loadFailed, {}, 100, 0, {}, {}},
        {"equal score: no report", true, {{kClassic, 500}}, {}, reportFailed, 500, 0, {{kClassic, 500}}, {}},
        {"one more: reported", true, {{kClassic, 500}}, {}, {}, 501, 0, {{kClassic, 501}}, {}},
        {"no score yet, 0: no report", true, {}, {}, reportFailed, 0, 0, {}, {}},
        {"no score yet, 1: reported", true, {}, {}, {}, 1, 0, {{kClassic, 1}}, {}},
        {"endless to endless only", true, {{kClassic, 500}}, {}, {}, 300, 1, {{kClassic, 500}, {kEndless, 300}}, {}},
        {"any other mode is classic", true, {}, {}, {}, 10, 7, {{kClassic, 10}}, {}},
        {"load error kept", true, {{kClassic, 500}}, loadFailed, {}, 900, 0, {{kClassic, 500}}, loadFailed},
        {"report error kept", true, {{kClassic, 500}}, {}, reportFailed, 900, 0, {{kClassic, 500}}, reportFailed},
    };
    // Each flow rewrites the file and makes a new service and helper, so no best or error carries
    // over.
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.name);
        store(flow.signedIn, flow.stored);
        LeaderboardService service(data.path());
        const Ref<GameCenterHelper> helper = launch(service);
        ModalLayer::sharedModalLayer()->dismiss();  // the sign-in screen of the signed-out flow
        EXPECT_EQ(helper->isLocalplayerAvailable(), flow.signedIn);
        // Failures are set after the launch, so the sign-in is unaffected; a nullopt clears that
        // operation's failure.
        service.setFailure(LeaderboardService::Operation::Load, flow.loadFailure);
        service.setFailure(LeaderboardService::Operation::Report, flow.reportFailure);

        helper->updateHighestScore(flow.score, flow.mode);
        settle();
        EXPECT_EQ(service.scores(), flow.after);
        EXPECT_EQ(helper->lastError(), flow.lastError);
    }
}

// The service is launched with its normal delivery, then switched to one that runs each completion
// on its own thread and joins it, so the load failure has arrived before updateHighestScore
// returns yet reaches the helper only when the main run loop runs.
TEST_F(GameCenterHelperTest, CompletionsFromAnotherThreadTouchTheHelperOnlyOnTheMainThread) {
    store(true, {{kClassic, 500}});
    LeaderboardService service(data.path());
    const Ref<GameCenterHelper> helper = launch(service);
    service.setDeliverer([](std::function<void()> completion) { std::thread(std::move(completion)).join(); });
    service.setFailure(LeaderboardService::Operation::Load, ServiceError{7, "load failed"});

    helper->updateHighestScore(900, 0);
    EXPECT_EQ(helper->lastError(), std::nullopt) << "the completion ran on its thread but waits for the main one";
    settle();
    ASSERT_TRUE(helper->lastError());
    EXPECT_EQ(helper->lastError()->code, 7);
}

TEST_F(GameCenterHelperTest, SignsInOnTheModalLayerThenShowsTheLeaderboard) {
    store(false, {{kClassic, 1200}});
    LeaderboardService service(data.path());
    const Ref<GameCenterHelper> helper = launch(service);
    ModalLayer* modal = ModalLayer::sharedModalLayer();
    ASSERT_TRUE(modal->isShowing());
    EXPECT_EQ(modal->screen().title, "Sign In");
    helper->showLeaderBoard();
    // Before signing in, the leaderboard request leaves the sign-in screen in place.
    EXPECT_EQ(modal->screen().title, "Sign In") << "no leaderboard before signing in";

    ASSERT_TRUE(modal->pressButton("Sign In"));
    settle();
    EXPECT_FALSE(modal->isShowing());
    EXPECT_TRUE(helper->isLocalplayerAvailable());
    // The local player is the service itself.
    EXPECT_EQ(helper->localPlayer(), &service);

    helper->showLeaderBoard();
    ASSERT_TRUE(modal->isShowing());
    EXPECT_EQ(modal->screen().title, "Leaderboards");
    ASSERT_EQ(modal->screen().rows.size(), 1u);
    // The single row shows the stored best, 1200.
    EXPECT_EQ(modal->screen().rows[0].value, "1200");
    EXPECT_TRUE(modal->pressButton("Done"));
    EXPECT_FALSE(modal->isShowing());
}

// With no file stored the player starts signed out; pressing "Not Now" keeps the service's refusal
// code as the last error.
TEST_F(GameCenterHelperTest, RefusingTheSignInKeepsTheErrorAndLeavesThePlayerOut) {
    LeaderboardService service(data.path());
    const Ref<GameCenterHelper> helper = launch(service);
    ASSERT_TRUE(ModalLayer::sharedModalLayer()->pressButton("Not Now"));
    settle();
    EXPECT_FALSE(helper->isLocalplayerAvailable());
    ASSERT_TRUE(helper->lastError());
    EXPECT_EQ(helper->lastError()->code, LeaderboardService::kRefusedCode);
}

// The shared helper adds one observer; purging it removes that observer, withdraws the pending
// sign-in screen and ends the service's hold on the helper, and later calls on the held helper
// show nothing.
TEST_F(GameCenterHelperTest, TheSharedHelperDroppedAtTerminationLetsNoQueuedCompletionThrough) {
    store(false, {});
    const size_t observers = platform::NotificationCenter::defaultCenter().observerCount();
    GameCenterHelper* shared = GameCenterHelper::sharedGameCenterHelper();
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(), observers + 1);
    shared->authenticateLocalPlayer();  // the sign-in screen is on its way
    // The extra reference keeps the purged helper alive for the checks below.
    const Ref<GameCenterHelper> held = shared;
    GameCenterHelper::purgeSharedGameCenterHelper();
    settle();
    EXPECT_FALSE(ModalLayer::sharedModalLayer()->isShowing());
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(), observers);
    EXPECT_FALSE(held->isLocalplayerAvailable());
    EXPECT_EQ(held->retainCount(), 1u) << "the service no longer holds the helper through its sign-in handler";
    held->authenticateLocalPlayer();
    held->updateHighestScore(100, 0);
    held->showLeaderBoard();
    settle();
    EXPECT_FALSE(ModalLayer::sharedModalLayer()->isShowing());
    // After the purge, asking for the shared helper makes a new one.
    EXPECT_NE(GameCenterHelper::sharedGameCenterHelper(), held.get()) << "a new launch makes a new one";
}

// Runs without the fixture, so it sets the resource directory itself; mode -1 falls back to
// classic like any mode other than 1.
TEST(GameCenterHelperIdentifierTest, ThePrefixComesFromTheSettings) {
    platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
    EXPECT_EQ(GameCenterHelper::leaderboardIdentifier(0), kClassic);
    EXPECT_EQ(GameCenterHelper::leaderboardIdentifier(1), kEndless);
    EXPECT_EQ(GameCenterHelper::leaderboardIdentifier(-1), kClassic);
}

}  // namespace
