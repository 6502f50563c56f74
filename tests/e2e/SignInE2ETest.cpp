// A signed-out launch of the real glintor program: the leaderboard sign-in screen covers
// the title scene and takes every tap until one of its buttons is pressed; "Sign In" is
// remembered for the next launch, "Not Now" only lets the player on. Every run ends
// cleanly, also while a sign-in answer is still on its way.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <vector>

// Glintor
#include "tests/e2e/ScenePlay.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

/// The light band along the top of a wide button ("button1.png"): the panel behind the
/// sign-in screen's buttons has their body colour, not this gloss.
bool isButtonGloss(const std::array<int, 3>& rgb) {
    return rgb[0] >= 90 && rgb[0] <= 170 && rgb[2] >= 170 && rgb[2] - rgb[0] >= 40;
}

/// The heights, in points of the screen's design size, of the wide buttons' glosses crossing the column at x, from the top.
std::vector<double> buttonRowsAt(const GlintorSession& session, const platform::Image& image, double x) {
    std::vector<double> rows;
    double top = -1;
    for (double y = session.design().height; y >= 0; y -= 1) {
        const bool on = isButtonGloss(session.pixelAt(image, {x, y}));
        if (on && top < 0) top = y;
        if (!on && top >= 0) {
            if (top - y >= 3) rows.push_back(y);
            top = -1;
        }
    }
    return rows;
}

bool isSignedIn(const std::string& directory) { return platform::LeaderboardService(directory).isAuthenticated(); }

TEST(SignInE2ETest, ASignedOutLaunchShowsTheSignInScreenAndItsButtonsWork) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    session.signOut();
    const CGPoint c = session.center();
    ASSERT_EQ(session.run(20), 0);
    auto image = screenOf(session);
    ASSERT_TRUE(image);
    // Over the dimmed title scene, whose Start button no longer shows its colour.
    const std::vector<double> rows = buttonRowsAt(session, *image, c.x - 60);
    ASSERT_EQ(rows.size(), 2u) << "Sign In over Not Now";
    // The glosses are the buttons' upper halves: tap a little below them.
    const double signIn = rows[0] - 8, notNow = rows[1] - 8;
    EXPECT_FALSE(isButton(session.pixelAt(*image, {c.x - 60, c.y}))) << "the title's Start is covered";

    // "Not Now": the title scene takes taps again, and the player stays signed out.
    session.tap(10, {c.x, notNow});
    enterMode(session, 0, 40);
    ASSERT_EQ(session.run(200), 0);
    EXPECT_NE(session.readSave(0), nullptr) << "a Classic game was dealt";
    EXPECT_FALSE(isSignedIn(temporary.path()));

    // "Sign In" is remembered: the next launch shows the title scene at once.
    session.tap(10, {c.x, signIn});
    ASSERT_EQ(session.run(30), 0);
    EXPECT_TRUE(isSignedIn(temporary.path()));
    ASSERT_EQ(session.run(20), 0);
    image = screenOf(session);
    ASSERT_TRUE(image);
    EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 60, c.y}))) << "Start, not dimmed by a sign-in screen";
}

TEST(SignInE2ETest, ARunEndingBeforeTheSignInAnswerArrivesExitsCleanly) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    session.signOut();
    EXPECT_EQ(session.run(1), 0);
}

}  // namespace
