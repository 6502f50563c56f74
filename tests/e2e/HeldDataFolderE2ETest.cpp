// One game per data folder, on the real glintor program: a second launch on a folder a game
// is using says so in one line, naming the folder, and exits with status 1 before it reads or
// writes anything there, so the first game's play is what its save holds when it ends, not
// the second's stale copy of the game; with the settings and the saves in two folders, as by
// default, either one held stops it, and it makes neither.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// POSIX
#include <sys/wait.h>

// Platform
#include "platform/DataFolderLock.h"

// Test support
#include "tests/e2e/ScenePlay.h"
#include "tests/support/CaseName.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

std::string textOf(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// What a launch refused for folder says.
std::string inUseLine(const std::string& folder) {
    return "glintor: another game is using the data folder '" + folder + "'; quit it first, or play on another with --data-dir\n";
}

/// Whether done() came to hold of what the running session saved (polled).
bool waitUntilSaved(const GlintorSession& session, const std::function<bool(const GameStatus&)>& done) {
    for (int poll = 0; poll < 1200; ++poll) {
        const Ref<GameStatus> status = session.readSave(0);
        if (status && done(*status)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

/// Every entry below folder by its path there, with a file's bytes; nothing when no folder is there.
std::optional<std::map<std::string, std::string>> entriesOf(const std::string& folder) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(folder)) return std::nullopt;
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        entries[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? textOf(entry.path()) : "(not a file)";
    return entries;
}

// The first game plays two moves of a resumed Classic game; a second launch on its folder,
// made while it plays, would resume the game as it stood after the first move and, ending
// last, write that over the second.
TEST(HeldDataFolderE2ETest, ASecondGameOnAFolderInUseStopsAndTheFirstGamesPlayIsSaved) {
    const TemporaryDirectory data, elsewhere;
    GlintorSession first(data.path()), second(elsewhere.path());
    const std::vector<uint8_t> dealt = mapOf(*first.saveGame(0, 2026, {}, [](GameStatus& status) { status.setScore(100); }));
    size_t firstGroup = 0, secondGroup = 0;
    const Location firstCell = firstGroupCell(dealt, firstGroup);
    const std::vector<uint8_t> afterFirst = mapAfterRemoving(dealt, firstCell);
    const Location secondCell = firstGroupCell(afterFirst, secondGroup);
    ASSERT_GE(secondCell.x, 0);
    const int32_t afterOneMove = 100 + 5 * int32_t(firstGroup * firstGroup);
    const int32_t played = afterOneMove + 5 * int32_t(secondGroup * secondGroup);

    enterMode(first, 0);
    for (const auto& [frame, cell] : {std::pair{kFirstMove, firstCell}, std::pair{kFirstMove + 150, secondCell}}) {
        first.tap(frame, cellCentre(cell));
        first.tap(frame + 10, cellCentre(cell));
    }
    const pid_t program = first.start(kFirstMove + 210);
    ASSERT_GT(program, 0);
    // The first move on disk: the first game holds its folder, with a move to play.
    const bool movedOnce = waitUntilSaved(first, [&](const GameStatus& saved) { return saved.score() == afterOneMove; });
    enterMode(second, 0);
    const int secondStatus = second.runOn(data.path(), kFirstMove + 180);
    int status = -1;
    waitpid(program, &status, 0);
    ASSERT_TRUE(movedOnce) << textOf(data.file("stderr.txt"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << textOf(data.file("stderr.txt"));

    EXPECT_EQ(secondStatus, 1);
    EXPECT_EQ(textOf(elsewhere.file("stderr.txt")), inUseLine(data.path()));
    EXPECT_FALSE(std::filesystem::exists(second.screenshot())) << "the second game never played";
    const Ref<GameStatus> saved = first.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->score(), played) << "the first game's two moves";
    EXPECT_EQ(mapOf(*saved), mapAfterRemoving(afterFirst, secondCell));
}

using case_name::PrintTo;

/// Which folder another game holds.
struct HeldCase {
    const char* name;
    bool dataDir;       ///< both in the --data-dir folder; else in the XDG folders, two of them
    bool settingsHeld;  ///< else the saves' folder is held
    bool otherMissing;
};

class HeldFolderE2ETest : public ::testing::TestWithParam<HeldCase> {};

// Held here by this process, the folders hold what a launch would touch at once: settings it
// would set aside as refused, and an unfinished write it would remove.
TEST_P(HeldFolderE2ETest, ALaunchOnAHeldFolderReadsAndWritesNothingThere) {
    const HeldCase& c = GetParam();
    const TemporaryDirectory scratch;
    const std::string settings = scratch.file(c.dataDir ? "data" : "config/glintor");
    const std::string saves = scratch.file(c.dataDir ? "data" : "share/glintor");
    const std::string held = c.settingsHeld ? settings : saves, other = c.settingsHeld ? saves : settings;
    for (const std::string& folder : {settings, saves}) {
        if (folder == other && c.otherMissing) continue;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/UserDefaults.plist") << "half a list <dict><key>Best";
        std::ofstream(folder + "/.glintor-SavedGame-0-10-5.plist-a1B2c3.partial") << "half a save";
    }
    const auto heldBefore = entriesOf(held), otherBefore = entriesOf(other);
    const platform::DataFolderLock otherGame({held});
    ASSERT_EQ(otherGame.heldElsewhere(), "");

    const std::string log = scratch.file("stderr.txt");
    const std::string folders = c.dataDir ? " --data-dir '" + settings + "'" : "";
    const std::string environment =
        c.dataDir ? "" : "XDG_CONFIG_HOME='" + scratch.file("config") + "' XDG_DATA_HOME='" + scratch.file("share") + "' ";
    // The leak checker's list of suppressions is no line of the program's.
    const int raw = std::system(("ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" " +
                                 environment + "'" + glintorBinary() + "' --headless --frames 5" + folders + " 2>'" + log + "'")
                                    .c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << textOf(log);
    EXPECT_EQ(textOf(log), inUseLine(held));
    EXPECT_EQ(entriesOf(held), heldBefore);
    EXPECT_EQ(entriesOf(other), otherBefore) << "nothing read, written or made";
}

INSTANTIATE_TEST_SUITE_P(Rows, HeldFolderE2ETest,
                         ::testing::Values(HeldCase{"DataDir", true, false, false},
                                           HeldCase{"SavesHeldSettingsThere", false, false, false},
                                           HeldCase{"SavesHeldSettingsMissing", false, false, true},
                                           HeldCase{"SettingsHeldSavesThere", false, true, false},
                                           HeldCase{"SettingsHeldSavesMissing", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
