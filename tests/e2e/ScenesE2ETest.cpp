// The whole application through the real glintor program: the title scene's menus, both
// modes played, left through "Main Menu" and resumed, a new game confirmed and refused,
// a game played to its end, settings kept across launches, and each screen checked by
// pixel colour where its buttons and panels belong, on every device profile.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

// Platform
#include "platform/UserDefaults.h"

// Glintor
#include "tests/e2e/ScenePlay.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

/// Enters mode, removes the group at cell, then leaves through "Main Menu".
void playAGroupAndLeave(GlintorSession& session, int mode, Location cell) {
    enterMode(session, mode);
    session.tap(kFirstMove, cellCentre(cell));
    session.tap(kFirstMove + 10, cellCentre(cell));
    session.tap(kOptionTap, optionButtonOf(session));
    session.tap(kPanelTap, {session.center().x, session.center().y + 120});
}

TEST(ScenesE2ETest, ClassicLeftThroughMainMenuResumesTheSameBoardAndScore) {
    const TemporaryDirectory temporary;
    const std::string played = temporary.file("played"), idle = temporary.file("idle");
    for (const std::string& dir : {played, idle}) mkdir(dir.c_str(), 0700);
    GlintorSession session(played), baseline(idle);
    const std::vector<uint8_t> dealt = mapOf(*session.saveGame(0, 2026));
    baseline.saveGame(0, 2026);
    size_t groupSize = 0;
    const Location cell = firstGroupCell(dealt, groupSize);
    ASSERT_GE(cell.x, 0) << "the seeded deal has a group";
    const std::vector<uint8_t> expected = mapAfterRemoving(dealt, cell);

    playAGroupAndLeave(session, 0, cell);
    enterMode(session, 0, 480);
    ASSERT_EQ(session.run(720), 0);
    enterMode(baseline, 0);
    ASSERT_EQ(baseline.run(720), 0);

    // The window closed on the resumed game: what it saved is the board and score left.
    const Ref<GameStatus> saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isResume());
    EXPECT_EQ(saved->score(), 5 * int(groupSize * groupSize));
    EXPECT_EQ(mapOf(*saved), expected);
    const Ref<GameStatus> untouched = baseline.readSave(0);
    ASSERT_NE(untouched, nullptr);
    EXPECT_EQ(untouched->score(), 0);
    EXPECT_EQ(mapOf(*untouched), dealt);

    // On screen, the resumed board has the emptied cells where the baseline has stars.
    const auto image = screenOf(session), baselineImage = screenOf(baseline);
    ASSERT_TRUE(image && baselineImage);
    int emptied = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            if (dealt[size_t(y * kSize + x)] != 0 && expected[size_t(y * kSize + x)] == 0) {
                ++emptied;
                EXPECT_NE(session.pixelAt(*image, cellCentre({x, y})), baseline.pixelAt(*baselineImage, cellCentre({x, y})))
                    << x << "x" << y;
            }
    EXPECT_EQ(emptied, int(groupSize));
}

TEST(ScenesE2ETest, NewGameRefusedKeepsTheBoardAndConfirmedDealsANewOne) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    const std::vector<uint8_t> dealt = mapOf(*session.saveGame(0, 7));
    const CGPoint c = session.center();

    enterMode(session, 0);
    session.tap(kOptionTap, optionButtonOf(session));
    session.tap(kPanelTap, {c.x, c.y + 60});       // New Game
    session.tap(kPanelTap + 30, {c.x + 70, c.y - 30});  // NO
    ASSERT_EQ(session.run(kPanelTap + 60), 0);
    // Back on the option panel, the board kept.
    const auto image = screenOf(session);
    ASSERT_TRUE(image);
    EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 60, c.y + 120})));
    EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 60, c.y - 120})));
    Ref<GameStatus> saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(mapOf(*saved), dealt);

    enterMode(session, 0);
    session.tap(kOptionTap, optionButtonOf(session));
    session.tap(kPanelTap, {c.x, c.y + 60});       // New Game
    session.tap(kPanelTap + 30, {c.x - 70, c.y - 30});  // YES
    ASSERT_EQ(session.run(kPanelTap + 60), 0);
    saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isResume());
    EXPECT_EQ(saved->score(), 0);
    EXPECT_NE(mapOf(*saved), dealt);
}

TEST(ScenesE2ETest, AGamePlayedToItsEndShowsGameOverAndKeepsTheBestScore) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    // No two neighbours share a colour but the pair at (0, 0) and (1, 0); after it goes
    // both columns fall alike and no move is left.
    std::vector<uint8_t> map(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) map[size_t(y * kSize + x)] = uint8_t(1 + (x + 2 * y) % 5);
    map[0] = map[1];
    session.saveGame(0, 3, map);
    const CGPoint c = session.center();

    enterMode(session, 0);
    session.tap(kFirstMove, cellCentre({0, 0}));
    session.tap(kFirstMove + 10, cellCentre({0, 0}));
    ASSERT_EQ(session.run(1500), 0);
    const auto image = screenOf(session);
    ASSERT_TRUE(image);
    EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 40, c.y - 20}), kSmallButton)) << "the game-over panel's Okay";
    Ref<GameStatus> saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->isResume());
    EXPECT_EQ(saved->score(), 20);
    EXPECT_EQ(saved->highestScore(), 20);

    // The next entry starts a new game and keeps the best score.
    enterMode(session, 0);
    ASSERT_EQ(session.run(300), 0);
    saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isResume());
    EXPECT_EQ(saved->score(), 0);
    EXPECT_EQ(saved->level(), 0);
    EXPECT_EQ(saved->highestScore(), 20);
}

TEST(ScenesE2ETest, EndlessIsPlayedAndSavedInItsOwnFile) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    const std::vector<uint8_t> dealt = mapOf(*session.saveGame(1, 11));
    size_t groupSize = 0;
    const Location cell = firstGroupCell(dealt, groupSize);
    ASSERT_GE(cell.x, 0);
    playAGroupAndLeave(session, 1, cell);
    ASSERT_EQ(session.run(kPanelTap + 60), 0);
    const Ref<GameStatus> saved = session.readSave(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isResume());
    EXPECT_GT(saved->score(), 0);
    EXPECT_NE(mapOf(*saved), dealt);
    EXPECT_EQ(session.readSave(0), nullptr) << "Classic has no save";
}

TEST(ScenesE2ETest, SettingsChosenInTheMenusPersistAcrossLaunches) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    const CGPoint c = session.center();
    // Each launch flips the colour and sound switches, from what the previous one stored.
    for (const bool expected : {true, false}) {
        session.tap(kStartTap, {session.design().width - 5 * 40, 40});  // options
        session.tap(kStartTap + 20, c);                                  // the colour switch
        session.tap(kStartTap + 40, {c.x, c.y - 120});                   // Return
        enterMode(session, 0, 100);
        session.tap(kOptionTap + 80, optionButtonOf(session));
        session.tap(kPanelTap + 80, c);  // the sound switch
        ASSERT_EQ(session.run(kPanelTap + 120), 0);
        platform::UserDefaults::setDirectory(temporary.path());
        EXPECT_EQ(platform::UserDefaults::shared().boolForKey("FixedColor"), expected);
        EXPECT_EQ(platform::UserDefaults::shared().boolForKey("SoundEffect"), expected);
    }
}

class ScreensE2ETest : public testing::TestWithParam<const char*> {};

TEST_P(ScreensE2ETest, TitleMenusAndTheOptionPanelAreWhereTheyBelong) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path(), GetParam());
    const CGPoint c = session.center();
    ASSERT_EQ(session.run(30), 0);
    auto image = screenOf(session);
    ASSERT_TRUE(image);
    const double gap = session.menuRowGap(), left = c.x + session.menuButtonLeftOfLabel();
    EXPECT_TRUE(isButton(session.pixelAt(*image, {left, c.y}))) << "Start";
    EXPECT_TRUE(isButton(session.pixelAt(*image, {left, c.y - gap}))) << "LeaderBoard";
    EXPECT_FALSE(isButton(session.pixelAt(*image, {left, c.y + gap})));

    enterMode(session, 0);
    session.tap(kOptionTap, optionButtonOf(session));
    ASSERT_EQ(session.run(kOptionTap + 40), 0);
    image = screenOf(session);
    ASSERT_TRUE(image);
    for (const double dy : {120.0, 60.0, 0.0, -60.0, -120.0})
        EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 60, c.y + dy}))) << "panel button at " << dy;
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreensE2ETest,
                         testing::Values("phone", "phone-retina", "tall-phone", "long-phone", "tablet", "tablet-retina"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
