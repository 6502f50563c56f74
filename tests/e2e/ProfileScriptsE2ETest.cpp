// The hand-run scripts read what the real program prints: scripts/profile-startup its
// start-up line, scripts/profile-frames its measured frames. A change of either line that
// the scripts no longer read fails here, not in a measurement. scripts/run, which builds the
// Release program first, is tested through its helpers (scripts/lib/player_paths.sh and
// headless.sh) on the test build's program: it says only what the run did, and the player's
// relative paths name files where the player stands.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "tests/e2e/RowPlaceholders.h"
#include "tests/support/CaseName.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

/// The scripts' helpers, beside the resources in the source tree.
std::string scriptLibrary() { return (std::filesystem::path(glintorResourceDir()).parent_path() / "scripts/lib").string(); }

/// Standard output of a shell command and its exit status.
std::pair<std::string, int> outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"", -1};
    char buffer[512];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int raw = pclose(pipe);
    return {output, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

TEST(ProfileScriptsE2ETest, TheStartUpProfileGivesTheMedianOfEachShare) {
    const TemporaryDirectory directory;
    const auto [output, status] = outputOf("python3 '" + scriptLibrary() + "/profile_startup.py' run '" + glintorBinary() +
                                           "' '" + directory.path() + "' 3 2>&1");
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("median of 3 runs (load average "), std::string::npos) << output;
    for (const char* share : {"dynamic loading, exec to main", "window and GL context", "our loading, to the first frame",
                              "whole, exec to the first frame"}) {
        const size_t at = output.find(std::string("\n") + share);
        ASSERT_NE(at, std::string::npos) << share << " in " << output;
        double wall = 0, cpu = 0;
        ASSERT_EQ(std::sscanf(output.c_str() + at + 1 + std::string(share).size(), "%lf %lf", &wall, &cpu), 2) << output;
        EXPECT_GT(wall, 0) << share;
        EXPECT_GT(cpu, 0) << share;
    }
}

TEST(ProfileScriptsE2ETest, TheFrameProfileReadsTheFramesTheProgramMeasured) {
    const TemporaryDirectory directory;
    const std::string program = "['" + glintorBinary() + "', '--headless', '--device', 'phone', '--data-dir', '" +
                                directory.path() + "', '--frames', '30', '--measure-from', '10']";
    const auto [output, status] = outputOf("ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen python3 -c \"import sys; sys.path.insert(0, '" +
                                           scriptLibrary() + "'); import profile_play; print(*profile_play.measured(" +
                                           program + "))\" 2>&1");
    ASSERT_EQ(status, 0) << output;
    double main = 0, whole = 0;
    ASSERT_EQ(std::sscanf(output.c_str(), "%lf %lf", &main, &whole), 2) << output;
    EXPECT_GT(main, 0);
    EXPECT_GE(whole, main);
}

using case_name::PrintTo;

/// One run of scripts/run from the player's folder. In its texts "{own}" stands for the
/// player's own.png and "{default}" for the screenshot the script takes by default, in the checkout.
struct RunCase {
    std::string name;
    std::string options;     ///< the player's, shell-quoted
    int status;
    std::string lastLine;    ///< of standard output
    std::string screenshot;  ///< the one file written; empty: none
    bool playedOnMine;       ///< the data folder made is the player's "mine"
};

const RunCase kRunCases[] = {
    {"Help", "--help", 0, "the mode (Classic or Endless) is chosen in the title menu.", "", false},
    {"HelpBeforeOtherOptions", "-h --frames 5", 0, "the mode (Classic or Endless) is chosen in the title menu.", "", false},
    {"Frames", "--frames 5", 0, "No display: played 5 frames headless. Screenshot: {default}", "{default}", false},
    {"FramesJoined", "--frames=5", 0, "No display: played 5 frames headless. Screenshot: {default}", "{default}", false},
    {"AbsoluteScreenshot", "--screenshot '{own}'", 0, "No display: played 300 frames headless. Screenshot: {own}", "{own}",
     false},
    {"RelativeScreenshotJoined", "--frames 5 --screenshot=own.png", 0,
     "No display: played 5 frames headless. Screenshot: {own}", "{own}", false},
    {"RelativePaths", "--frames 5 --screenshot own.png --data-dir mine --script touches.txt --resources res", 0,
     "No display: played 5 frames headless. Screenshot: {own}", "{own}", true},
    {"RelativePathsJoined", "--frames=5 --screenshot=own.png --data-dir=mine --script=touches.txt --resources=res", 0,
     "No display: played 5 frames headless. Screenshot: {own}", "{own}", true},
    {"NoFrames", "--frames 0", 2, "", "", false},
    {"UnwritableScreenshot", "--frames 5 --screenshot /nonexistent/shot.png", 1, "", "", false},
};

class RunScriptE2ETest : public ::testing::TestWithParam<RunCase> {};

// The player runs scripts/run from a folder of their own: the script takes their options'
// relative paths there (scripts/lib/player_paths.sh), changes to the checkout and plays.
TEST_P(RunScriptE2ETest, TheRunScriptsHeadlessPlaySaysOnlyWhatTheRunDidWithThePlayersPaths) {
    const RunCase& c = GetParam();
    const TemporaryDirectory player, checkout;
    const std::string ownShot = player.file("own.png"), defaultShot = checkout.file("default.png"), mine = player.file("mine");
    const auto placed = [&](const std::string& text) { return replaced(replaced(text, "{own}", ownShot), "{default}", defaultShot); };
    std::ofstream(player.file("touches.txt")) << "# no touches\n";
    std::filesystem::create_directory_symlink(glintorResourceDir(), player.file("res"));

    const auto [output, status] = outputOf(
        "cd '" + player.path() + "' && ALSOFT_DRIVERS=null bash -c 'source \"" + scriptLibrary() + "/player_paths.sh\" && source \"" +
        scriptLibrary() + "/headless.sh\" && glintor_absolute_paths options \"$PWD\" \"$@\" && cd \"" + checkout.path() +
        "\" && glintor_play_headless \"" + glintorBinary() + "\" \"" + defaultShot + "\" \"${options[@]}\"' run --data-dir '" +
        player.file("data") + "' " + placed(c.options) + " 2>/dev/null");
    EXPECT_EQ(status, c.status) << output;
    const std::string text = output.ends_with('\n') ? output.substr(0, output.size() - 1) : output;
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), placed(c.lastLine)) << output;
    for (const std::string& shot : {ownShot, defaultShot})
        EXPECT_EQ(std::filesystem::exists(shot), shot == placed(c.screenshot)) << shot;
    EXPECT_EQ(std::filesystem::is_directory(mine), c.playedOnMine);
    std::filesystem::remove(defaultShot);
    EXPECT_TRUE(std::filesystem::is_empty(checkout.path())) << "nothing of the player's lands in the checkout";
}

INSTANTIATE_TEST_SUITE_P(Rows, RunScriptE2ETest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
