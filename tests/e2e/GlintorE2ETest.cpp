// Runs the real glintor program and checks what it leaves behind.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

// Platform
#include "platform/ClockReading.h"

#include "tests/e2e/RowPlaceholders.h"
#include "tests/support/AdPromptsAnswered.h"
#include "tests/support/CaseName.h"
#include "tests/support/Paths.h"
#include "tests/support/SignedInPlayer.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// Runs the built glintor binary through the shell with null audio and offscreen video, sends its
// standard error and output to files in each test's own temporary directory, and reads them back
// along with the exit status. Parameterized rows check the headless screenshot's pixel size on
// each device by reading the PNG header. Single tests cover scripted touches, scene logging,
// timing lines and help output. A second row set covers refused options, which must give status 2
// and exactly two lines on standard error.
struct ProgramRun {
    int status;
    std::string errors;
    std::string output;
};

// A file that cannot be opened reads as an empty string, so a run that wrote nothing compares as
// empty output.
std::string contents(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Runs glintor with arguments (already shell-quoted), capturing stdout and stderr into the test's own directory.
ProgramRun runGlintor(const TemporaryDirectory& directory, const std::string& arguments) {
    const std::string errorsPath = directory.file("stderr.txt");
    const std::string outputPath = directory.file("stdout.txt");
    // The variables are set for this command only; every path is single-quoted so spaces survive,
    // which is why callers must quote their own arguments the same way.
    const std::string command = std::string("ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '") + glintorBinary() + "' " +
                                arguments + " 2>'" + errorsPath + "' >'" + outputPath + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status: a normal exit gives its 0 to 255 code, and a run ended by
    // a signal reports -1, which no expected status matches.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, contents(errorsPath), contents(outputPath)};
}

/// Width and height from a PNG's IHDR chunk; zeros when the file is no PNG.
std::array<uint32_t, 2> pngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // 24 bytes are the 8-byte signature, the IHDR chunk's 4-byte length and 4-byte type, then 4
    // bytes each of width and height.
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A short read fails the stream, so a file under 24 bytes or a missing one also gives {0, 0}.
    if (!file || !std::equal(signature, signature + 8, header) || std::string(header + 12, header + 16) != "IHDR") return {0, 0};
    const auto be32 = [&](int at) {
        // Big-endian: bytes 00 00 02 EE give 0x2EE = 750.
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 | header[at + 3];
    };
    return {be32(16), be32(20)};
}

using case_name::PrintTo;

/// The size of a headless run's drawable on a device.
struct DrawableCase {
    const char* name;
    const char* device;  ///< null: the default one
    std::array<uint32_t, 2> size;
};

class DrawableSizeE2ETest : public ::testing::TestWithParam<DrawableCase> {};

TEST_P(DrawableSizeE2ETest, HeadlessRunWritesAScreenshotOfTheDrawablesSize) {
    const DrawableCase& c = GetParam();
    const TemporaryDirectory directory;
    const std::string screenshot = directory.file("glintor-e2e.png");
    // With no device given, the option is left out entirely, so the program picks its own default.
    const std::string device = c.device ? std::string(" --device ") + c.device : "";
    const ProgramRun run = runGlintor(directory, "--headless --frames 120 --data-dir '" + directory.path() +
                                                     "' --screenshot '" + screenshot + "'" + device);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(pngSize(screenshot), c.size);
}

// The row names come from each case's name field, so a failure names DefaultDevice or Phone.
INSTANTIATE_TEST_SUITE_P(Rows, DrawableSizeE2ETest,
                         ::testing::Values(DrawableCase{"DefaultDevice", nullptr, {750, 1334}},
                                           DrawableCase{"Phone", "phone", {320, 480}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlintorE2ETest, ScriptedTouchesAreAccepted) {
    const TemporaryDirectory directory;
    const std::string script = directory.file("glintor-taps.txt");
    // A finger goes down at frame 5 and lifts at frame 6 at (160, 300); the line starting with '#'
    // must be skipped by the program for the run to succeed.
    std::ofstream(script) << "# one tap\n5 down 160 300\n6 up 160 300\n";
    const ProgramRun run =
        runGlintor(directory, "--headless --frames 10 --data-dir '" + directory.path() + "' --script '" + script + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST(GlintorE2ETest, ScenesAreLoggedAsTheyTakeTheStage) {
    const TemporaryDirectory directory;
    // Signed in with the prompts answered: a screen of theirs would swallow the taps.
    signInPlayer(directory.path());
    answerAdPrompts(directory.path());
    const std::string script = directory.file("glintor-taps.txt");
    // "Start", then "Classic Game" (phone points from the top left); the cross-fade takes 0.5 s.
    std::ofstream(script) << "20 down 160 240\n21 up 160 240\n40 down 160 240\n41 up 160 240\n";
    const ProgramRun run = runGlintor(directory, "--headless --device phone --log-scenes --frames 120 --data-dir '" +
                                                     directory.path() + "' --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.errors;
    unsigned long long title = 0, game = 0;
    // A newline in a scanf format matches any run of whitespace; the count is 2 only if both frame
    // numbers were parsed in this order.
    ASSERT_EQ(std::sscanf(run.output.c_str(), "glintor: frame %llu: MainScene\nglintor: frame %llu: GameScene\n", &title, &game), 2)
        << run.output;
    // The title scene must be logged at frame 2 at the latest, and the game scene only after the
    // second tap's release at frame 41.
    EXPECT_LE(title, 2u);
    EXPECT_GT(game, 41u);
    // Exactly two newlines means no other scene was logged.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2) << run.output;
}

TEST(GlintorE2ETest, TimingLinesAreTheStartUpsSharesAndTheMeasuredFramesAndOnlyWhenAsked) {
    const TemporaryDirectory directory;
    const std::string common = "--headless --device phone --frames 40 --data-dir '" + directory.path() + "'";
    const ProgramRun plain = runGlintor(directory, common);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    // Without --timing, standard output stays empty.
    EXPECT_EQ(plain.output, "");

    // These wall readings bracket the launch, so the program's reported main time must fall
    // between them.
    const double launched = platform::ClockReading::now().wall;
    const ProgramRun run = runGlintor(directory, common + " --timing --measure-from 10");
    const double ended = platform::ClockReading::now().wall;
    ASSERT_EQ(run.status, 0) << run.errors;
    double mainAt = 0, startup[5] = {}, frames[3] = {};
    // All 9 conversions must match: the main time, three wall and CPU pairs for start-up
    // (startup[0] is main's CPU), and three totals for frames 10 to 40.
    ASSERT_EQ(std::sscanf(run.output.c_str(),
                          "glintor: start-up: main at %lf s (cpu %lf ms), gl context +%lf ms (cpu %lf ms), first frame +%lf ms "
                          "(cpu %lf ms)\nglintor: frames 10 to 40: main thread cpu %lf ms, process cpu %lf ms, wall %lf ms\n",
                          &mainAt, &startup[0], &startup[1], &startup[2], &startup[3], &startup[4], &frames[0], &frames[1],
                          &frames[2]),
              9)
        << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2) << run.output;
    // Main is entered on the clock a script stamps its launch with, between launch and exit.
    EXPECT_GT(mainAt, launched);
    EXPECT_LT(mainAt, ended);
    for (double share : startup) EXPECT_GT(share, 0) << run.output;
    EXPECT_GT(frames[0], 0);
    EXPECT_GE(frames[1], frames[0]) << "the process's CPU holds the main thread's";
}

TEST(GlintorE2ETest, HelpPrintsTheUsageAndSucceeds) {
    const TemporaryDirectory directory;
    const ProgramRun run = runGlintor(directory, "--help");
    EXPECT_EQ(run.status, 0) << run.errors;
    // rfind with position 0 only tests whether the text starts with the usage prefix.
    EXPECT_EQ(run.output.rfind("usage: glintor ", 0), 0u) << run.output;
    EXPECT_TRUE(run.errors.empty()) << run.errors;
}

/// Options the program refuses. "{folder}" stands for the test's own folder, which holds
/// neither a script nor resources.
struct BadOptions {
    const char* name;
    std::string arguments;
};

class BadOptionsE2ETest : public ::testing::TestWithParam<BadOptions> {};

TEST_P(BadOptionsE2ETest, BadOptionsExitWithStatusTwoTheErrorAndTheUsage) {
    const TemporaryDirectory directory;
    // Any "{folder}" placeholder becomes the quoted path of this test's own directory.
    const std::string arguments = replaced(GetParam().arguments, "{folder}", "'" + directory.path() + "'");
    const ProgramRun run = runGlintor(directory, arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    // The error text must be exactly two lines, such as "glintor: ...\nusage: glintor ...\n": the
    // first line starts with "glintor: ", the usage begins right after the first newline, and the
    // only other newline is the last character.
    const size_t firstEnd = run.errors.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << arguments;
    EXPECT_EQ(run.errors.rfind("glintor: ", 0), 0u) << run.errors;
    EXPECT_EQ(run.errors.find("usage: glintor ", firstEnd + 1), firstEnd + 1) << run.errors;
    EXPECT_EQ(run.errors.find('\n', firstEnd + 1), run.errors.size() - 1) << "two lines: " << run.errors;
}

// The {folder} rows pass a directory where a script file or a resources folder is expected.
INSTANTIATE_TEST_SUITE_P(Rows, BadOptionsE2ETest,
                         ::testing::Values(BadOptions{"UnknownOption", "--bogus"}, BadOptions{"UnknownDevice", "--device watch"},
                                           BadOptions{"FramesNotANumber", "--frames zero"},
                                           BadOptions{"MissingScript", "--script /nonexistent/taps.txt"},
                                           BadOptions{"FolderAsScript", "--script {folder}"},
                                           BadOptions{"FolderWithoutResources", "--headless --frames 5 --resources {folder}"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
