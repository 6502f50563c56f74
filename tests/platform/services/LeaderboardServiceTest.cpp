// The leaderboard stand-in: sign-in through its screen, the best score per identifier
// kept in the data directory, completions delivered on the main run loop, failures on demand.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Platform
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/RunLoop.h"
#include "platform/services/LeaderboardService.h"
#include "tests/support/KeptRefusedFile.h"
#include "tests/support/SignedInPlayer.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusableDataFile.h"

namespace {

using platform::LeaderboardService;
using platform::ServiceError;
using platform::SignInState;

const DataFile kScoresFile{LeaderboardService::kFileName, "LeaderboardService", "Leaderboards.refused.plist"};

/// Runs the completions posted to the main run loop.
void deliver() { platform::RunLoop::main().runPass(); }

/// Runs the completion of the button labelled label, as the modal layer does.
void press(const platform::ModalScreen& screen, const std::string& label) {
    // The first button whose label matches and which has a completion is run. A matching label
    // with no completion falls through to the failure, as does a missing label.
    for (const platform::ModalButton& button : screen.buttons)
        if (button.label == label && button.completion) return button.completion();
    ADD_FAILURE() << "no button " << label;
}

// One call of the authenticate handler: a screen to present, an error, or neither when sign-in
// succeeded.
struct Answer {
    std::optional<platform::ModalScreen> screen;
    std::optional<ServiceError> error;
};

// Each pass uses a fresh directory. Setting the handler leads, after one pass, to the "Sign In"
// screen. Pressing a button leads, after another pass, to a second call with no screen. Accepting
// signs in with no error, posts one change notification and is remembered by the next launch.
// Refusing answers `kRefusedCode`, posts nothing, and the next launch needs sign-in again.
TEST(LeaderboardServiceTest, SigningInOnItsScreenIsRememberedAndRefusingIsNot) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "Sign In" : "Not Now");
        TemporaryDirectory data;
        LeaderboardService service(data.path());
        int changes = 0;
        // The counter's address is the observer token and this service the sender.
        // `removeObserver(&changes)` at the end drops this registration before the next pass
        // registers another.
        platform::NotificationCenter::defaultCenter().addObserver(
            &changes, LeaderboardService::kAuthenticationDidChangeNotification, &service,
            [&](const platform::Notification&) { ++changes; });
        std::vector<Answer> answers;
        service.setAuthenticateHandler([&](auto screen, auto error) { answers.push_back({screen, error}); });
        EXPECT_TRUE(answers.empty()) << "answers arrive through the main run loop";
        deliver();
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_TRUE(answers[0].screen);
        EXPECT_EQ(answers[0].screen->title, "Sign In");

        press(*answers[0].screen, accept ? "Sign In" : "Not Now");
        deliver();
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_FALSE(answers[1].screen);
        EXPECT_EQ(service.signInState(), accept ? SignInState::SignedIn : SignInState::Refused);
        // `value_or` turns a missing error into a default `ServiceError`, whose code must be 0 for
        // the accepting case to pass. One comparison thus covers both outcomes.
        EXPECT_EQ(answers[1].error.value_or(ServiceError{}).code, accept ? 0 : LeaderboardService::kRefusedCode);
        EXPECT_EQ(changes, accept ? 1 : 0);
        platform::NotificationCenter::defaultCenter().removeObserver(&changes);

        // A second service on the same directory stands for the next launch; it sees only what the
        // first wrote to the file.
        EXPECT_EQ(LeaderboardService(data.path()).signInState(), accept ? SignInState::SignedIn : SignInState::NeedsSignIn)
            << "the next launch";
    }
}

/// A signed-in service on a fresh directory.
class SignedInServiceTest : public ::testing::Test {
protected:
    // The handler keeps only a screen it is given. The answer after the press carries none and
    // leaves `signInScreen` as it was.
    void SetUp() override {
        service.setAuthenticateHandler([this](auto screen, auto) {
            if (screen) signInScreen = *screen;
        });
        deliver();
        press(signInScreen, "Sign In");
        deliver();
        // A fatal failure here keeps the test body from running on a service that is not signed
        // in.
        ASSERT_TRUE(service.isAuthenticated());
    }

    // Loads the player's score for `identifier` and returns it after one pass. The result is empty
    // when nothing is stored, and any error fails the current test.
    std::optional<int64_t> load(const std::string& identifier) {
        std::optional<int64_t> score;
        std::optional<ServiceError> failed;
        // The comma operator stores both the score and the error in one statement.
        service.loadLocalPlayerScore(identifier, [&](auto s, auto e) { score = s, failed = e; });
        deliver();
        EXPECT_FALSE(failed);
        return score;
    }

    // `data` is declared before `service`, and members are built in declaration order, so the
    // directory exists before the service is given its path.
    TemporaryDirectory data;
    LeaderboardService service{data.path()};
    platform::ModalScreen signInScreen;
};

// Reports are applied in order, and the load after each one returns the best so far. Classic 500
// then 300 keeps 500. Endless is separate at 40. Classic 800 then replaces 500.
TEST_F(SignedInServiceTest, KeepsTheBestScorePerLeaderboardAcrossLaunches) {
    const struct {
        const char* identifier;
        int64_t reported;
        int64_t best;
    } reports[] = {
        {"com.example.glintor.classic", 500, 500},
        {"com.example.glintor.classic", 300, 500},
        {"com.example.glintor.endless", 40, 40},
        {"com.example.glintor.classic", 800, 800},
    };
    // Before any report, a signed-in load answers an empty score with no error.
    EXPECT_EQ(load("com.example.glintor.classic"), std::nullopt);
    for (const auto& report : reports) {
        bool done = false;
        service.reportScore(report.identifier, report.reported, [&](auto error) { done = !error; });
        deliver();
        EXPECT_TRUE(done);
        EXPECT_EQ(load(report.identifier), report.best) << report.reported;
    }
    const std::map<std::string, int64_t> expected = {{"com.example.glintor.classic", 800}, {"com.example.glintor.endless", 40}};
    // A fresh service on the same directory reads back both bests, so every report reached the
    // file.
    EXPECT_EQ(LeaderboardService(data.path()).scores(), expected);

    // The screen lists one row per stored leaderboard, here "Classic" at 800 and "Endless" at 40,
    // and has a single Done button.
    const platform::ModalScreen screen = service.leaderboardScreen();
    EXPECT_EQ(screen.title, "Leaderboards");
    ASSERT_EQ(screen.rows.size(), 2u);
    EXPECT_EQ(screen.rows[0].label, "Classic");
    EXPECT_EQ(screen.rows[0].value, "800");
    EXPECT_EQ(screen.rows[1].label, "Endless");
    EXPECT_EQ(screen.rows[1].value, "40");
    ASSERT_EQ(screen.buttons.size(), 1u);
    EXPECT_EQ(screen.buttons[0].label, "Done");
}

// Each operation in turn is set to fail with the same error and is cleared afterwards, so only one
// failure is in force at a time. After one pass, the operation's completion answers exactly that
// error.
TEST_F(SignedInServiceTest, InjectedFailuresAnswerEachOperationWithTheirError) {
    const ServiceError offline{5, "offline"};
    for (auto operation : {LeaderboardService::Operation::Load, LeaderboardService::Operation::Report,
                           LeaderboardService::Operation::SignIn}) {
        service.setFailure(operation, offline);
        std::optional<ServiceError> error;
        if (operation == LeaderboardService::Operation::Load)
            service.loadLocalPlayerScore("a.classic", [&](auto, auto e) { error = e; });
        else if (operation == LeaderboardService::Operation::Report)
            service.reportScore("a.classic", 10, [&](auto e) { error = e; });
        else
            service.setAuthenticateHandler([&](auto, auto e) { error = e; });
        deliver();
        EXPECT_EQ(error, offline);
        service.setFailure(operation, std::nullopt);
    }
    // The sign-in failure, which comes last in the loop, leaves the state at `Error` even though
    // the fixture had signed in.
    EXPECT_EQ(service.signInState(), SignInState::Error);
    EXPECT_TRUE(service.scores().empty()) << "a failed report stores nothing";
}

// The hand-written binary list holds one good score, a string and a negative integer. Loading
// keeps only the 70 and writes one line. The line names the position of the first dropped entry,
// 1, after `a.classic`, and counts the rest as 1 more. A report while signed out fails with
// `kNotSignedInCode` and leaves the stored 70 as it was.
TEST(LeaderboardServiceFileTest, ScoreCallsWhileSignedOutFailAndBadStoredScoresAreDropped) {
    TemporaryDirectory data;
    platform::PropertyList scores = platform::PropertyList::newDictionary();
    scores.set("a.classic", platform::PropertyList::ofInteger(70));
    scores.set("a.endless", platform::PropertyList::ofString("lots"));
    scores.set("a.other", platform::PropertyList::ofInteger(-3));
    platform::PropertyList file = platform::PropertyList::newDictionary();
    file.set("Scores", scores);
    // The file is written in the binary form, while the other file tests write XML.
    const std::vector<uint8_t> bytes = file.toBinary();
    std::ofstream(data.file(LeaderboardService::kFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    testing::internal::CaptureStderr();
    LeaderboardService service(data.path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "LeaderboardService: in '" + data.file(LeaderboardService::kFileName) +
                  "', Scores 1 and 1 more are not counts, dropped\n");
    EXPECT_EQ(service.scores(), (std::map<std::string, int64_t>{{"a.classic", 70}}));
    // Nothing in this file records a sign-in, so the service starts needing one.
    EXPECT_EQ(service.signInState(), SignInState::NeedsSignIn);

    std::optional<ServiceError> error;
    service.reportScore("a.classic", 900, [&](auto e) { error = e; });
    deliver();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, LeaderboardService::kNotSignedInCode);
    EXPECT_EQ(service.scores().at("a.classic"), 70);
}

// However many scores a file spoils, and whatever stands for them, the file costs one line.
TEST(LeaderboardServiceFileTest, BadStoredScoresAreSaidInOneLineHoweverMany) {
    // Three kinds of bad score: a string, a negative integer and a real.
    const platform::PropertyList bad[] = {platform::PropertyList::ofString("lots"), platform::PropertyList::ofInteger(-1),
                                          platform::PropertyList::ofReal(5)};
    platform::PropertyList scores = platform::PropertyList::newDictionary();
    // `i % 3` cycles the three kinds over 1000 keys. `a.classic` at 70 is the one good entry, and
    // it sorts after every `a.board` key, so the first bad one is at position 0 with 999 more.
    for (int i = 0; i < 1000; ++i) scores.set("a.board" + std::to_string(i), bad[i % 3]);
    scores.set("a.classic", platform::PropertyList::ofInteger(70));
    const struct {
        const char* name;
        platform::PropertyList scores;
        std::string line;
    } cases[] = {
        {"1000 scores that are not counts", scores, "Scores 0 and 999 more are not counts, dropped"},
        {"scores that are no dictionary", platform::PropertyList::ofInteger(70), "Scores is not a dictionary, no score kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory data;
        platform::PropertyList file = platform::PropertyList::newDictionary();
        file.set("Scores", c.scores);
        ASSERT_TRUE(writeBytes(data.file(LeaderboardService::kFileName), file.toBinary()));
        testing::internal::CaptureStderr();
        LeaderboardService service(data.path());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "LeaderboardService: in '" + data.file(LeaderboardService::kFileName) + "', " + c.line + "\n");
        // When `Scores` is a dictionary the one good entry survives; when it is an integer nothing
        // is kept.
        EXPECT_EQ(service.scores().size(), c.scores.isDictionary() ? 1u : 0u);
    }
}

// A file read with a key repeated and its scores left out is not written back, so it says the
// same at every launch: one line, the key and the scores together.
TEST(LeaderboardServiceFileTest, AFileMendedInSeveralWaysCostsOneLineAtEachLaunch) {
    // `Scores` is given twice, first as an empty dictionary and last as an integer. The last value
    // wins, so no score is kept. `SignedIn` true still reads as signed in, and both mends share
    // one line.
    expectOneMendedLineAtEachLaunch(
        kScoresFile,
        "<plist><dict><key>Scores</key><dict/><key>SignedIn</key><true/><key>Scores</key><integer>70</integer></dict></plist>",
        "the key 'Scores' is repeated in its dictionary, the last value kept; Scores is not a dictionary, no score kept",
        [](const std::string& directory) {
            const LeaderboardService service(directory);
            EXPECT_TRUE(service.scores().empty());
            EXPECT_EQ(service.signInState(), SignInState::SignedIn);
        });
}

// A key given three times is one key repeated: the line names it alone.
TEST(LeaderboardServiceFileTest, AKeyGivenThreeTimesIsOneKeyRepeated) {
    // Three `SignedIn` entries count as one repeated key, named once. The last value, true, is
    // kept.
    expectOneMendedLineAtEachLaunch(
        kScoresFile,
        "<plist><dict><key>SignedIn</key><false/><key>SignedIn</key><false/><key>SignedIn</key><true/></dict></plist>",
        "the key 'SignedIn' is repeated in its dictionary, the last value kept",
        [](const std::string& directory) { EXPECT_EQ(LeaderboardService(directory).signInState(), SignInState::SignedIn); });
}

TEST(LeaderboardServiceFileTest, ARefusedFileIsKeptBesideTheOneTheNextSignInWrites) {
    // The second callable reports whether a service on the directory comes up authenticated from
    // the file the sign-in wrote.
    expectARefusedFileKeptBesideTheFreshOne(kScoresFile, signInPlayer, [](const std::string& directory) {
        return LeaderboardService(directory).isAuthenticated();
    });
}

// Whatever list a hostile disk puts in the file, the service starts signed out with no scores
// and one line.
TEST(LeaderboardServiceFileTest, AHostileFileCostsOneLine) {
    expectOneLineForEachHostileDataFile(kScoresFile, [](const std::string& directory) {
        LeaderboardService service(directory);
        EXPECT_EQ(service.signInState(), SignInState::NeedsSignIn);
        EXPECT_TRUE(service.scores().empty());
    });
}

// Whatever stands for the file or the data directory, the service starts signed out with no
// scores and one line, instead of ending the program.
TEST(LeaderboardServiceFileTest, AFileOrDataDirectoryThatCannotBeExaminedCountsAsUnreadable) {
    expectAFreshStartForEachUnusableDataFile(kScoresFile, [](const std::string& directory) {
        LeaderboardService service(directory);
        EXPECT_EQ(service.signInState(), SignInState::NeedsSignIn);
        EXPECT_TRUE(service.scores().empty());
    });
}

}  // namespace
