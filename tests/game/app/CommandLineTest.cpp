// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

// Platform
#include "platform/MainScreen.h"

// Glintor
#include "game/app/CommandLine.h"

#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

std::optional<CommandLine> parse(std::vector<const char*> arguments, std::string& error) {
    return CommandLine::parse(arguments, error);
}

// With no arguments, every switch stays off and each optional number stays unset. The screenshot
// path is empty and the device falls back to the tall-phone profile.
TEST(CommandLineTest, DefaultsAreTheTallPhoneWithNothingElse) {
    std::string error;
    const auto line = parse({}, error);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->device.name, "tall-phone");
    EXPECT_FALSE(line->headless);
    EXPECT_FALSE(line->frames);
    EXPECT_TRUE(line->screenshotPath.empty());
    EXPECT_FALSE(line->stats);
    EXPECT_FALSE(line->logScenes);
    EXPECT_FALSE(line->fixedStep);
    EXPECT_FALSE(line->timing);
    EXPECT_FALSE(line->measureFrom);
    EXPECT_FALSE(line->help);
}

TEST(CommandLineTest, HelpIsReadAmongOtherOptions) {
    // Both spellings of help must be accepted after another option, so parsing keeps going past it
    // instead of stopping or failing there.
    for (const char* help : {"--help", "-h"}) {
        std::string error;
        const auto line = parse({"--headless", help}, error);
        ASSERT_TRUE(line) << help << ": " << error;
        EXPECT_TRUE(line->help) << help;
    }
    EXPECT_NE(std::string(CommandLine::usage()).find("[--help]"), std::string::npos);
}

TEST(CommandLineTest, HelpExplainsEveryOptionOfTheUsageOnOneLineWithItsDefault) {
    // helpText takes the resource directory to print as that option's default. The check further
    // down finds that path verbatim in the text.
    const std::string usage = CommandLine::usage(), help = CommandLine::helpText("/opt/games/share/glintor");
    // rfind starting at position 0 tests for a prefix. It returns 0 only when help begins with the
    // whole usage line and its newline.
    EXPECT_EQ(help.rfind(usage + "\n", 0), 0u) << "the usage comes first";
    std::vector<std::string> lines;
    std::istringstream text(help);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    size_t options = 0;
    // Walks each "[--" in the usage, counting options as it goes. For "[--frames N]",
    // find_first_of(" ]") stops at the space, so substr yields "--frames".
    for (size_t at = usage.find("[--"); at != std::string::npos; at = usage.find("[--", at + 1), ++options) {
        const std::string option = usage.substr(at + 1, usage.find_first_of(" ]", at) - at - 1);
        SCOPED_TRACE(option);
        const auto explained = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            // An explaining line starts with two spaces, the option and a space. It must also run
            // more than 20 characters past the option, so a bare mention does not count. Exactly
            // one such line is required per option.
            return line.rfind("  " + option + " ", 0) == 0 && line.size() > option.size() + 20;
        });
        EXPECT_EQ(explained, 1);
        // Help is a plain switch with nothing to default, so only it skips the default check.
        if (option == "--help") continue;
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind("  " + option + " ", 0) == 0; });
        // Only the first line that starts with the option is searched for "(default: ".
        if (line != lines.end()) EXPECT_NE(line->find("(default: "), std::string::npos) << *line;
    }
    // Adding an option to the usage means raising this count and giving the option its own help
    // line.
    EXPECT_EQ(options, 13u);
    EXPECT_NE(help.find("(default: /opt/games/share/glintor)"), std::string::npos);
    // Each device profile's name must appear after a space somewhere in the help, so a new profile
    // has to be listed there.
    for (const platform::DeviceProfile& device : platform::DeviceProfile::all())
        EXPECT_NE(help.find(" " + std::string(device.name)), std::string::npos) << device.name;
}

TEST(CommandLineTest, EveryOptionIsRead) {
    // Each value after its option, then joined to it by '=' (a value may hold '=' itself).
    const std::vector<const char*> spellings[] = {
        {"--device", "tablet-retina", "--headless", "--frames", "120", "--screenshot", "out.png", "--script", "taps.txt",
         "--resources", "res", "--data-dir", "/tmp/data", "--stats", "--log-scenes", "--fixed-step", "--timing",
         "--measure-from", "60"},
        {"--device=tablet-retina", "--headless", "--frames=120", "--screenshot=out.png", "--script=taps.txt",
         "--resources=res", "--data-dir=/tmp/data", "--stats", "--log-scenes", "--fixed-step", "--timing",
         "--measure-from=60"},
    };
    // Both spellings must give identical results. The trace shows the first argument, which tells
    // the two runs apart.
    for (const std::vector<const char*>& arguments : spellings) {
        SCOPED_TRACE(arguments.front());
        std::string error;
        const auto line = parse(arguments, error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->device.name, "tablet-retina");
        EXPECT_TRUE(line->headless);
        EXPECT_EQ(line->frames, 120u);
        EXPECT_EQ(line->screenshotPath, "out.png");
        EXPECT_EQ(line->scriptPath, "taps.txt");
        EXPECT_EQ(line->resourceDir, "res");
        EXPECT_EQ(line->dataDir, "/tmp/data");
        EXPECT_TRUE(line->stats);
        EXPECT_TRUE(line->logScenes);
        EXPECT_TRUE(line->fixedStep);
        EXPECT_TRUE(line->timing);
        EXPECT_EQ(line->measureFrom, 60u);
    }
    std::string error;
    // Only the first '=' separates name from value, so "a=b.png" survives whole. The later
    // --device also replaces the default device.
    const auto line = parse({"--screenshot=shots/a=b.png", "--device=tablet"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->screenshotPath, "shots/a=b.png");
    EXPECT_EQ(line->device.name, "tablet");
    // This value is the upper bound named in the too-large errors below. One more than it is
    // rejected.
    const auto largest = parse({"--frames", "18446744073709551615"}, error);
    ASSERT_TRUE(largest) << error;
    EXPECT_EQ(largest->frames, 18446744073709551615u);
}

// An argument list that must fail, paired with the exact single-line error it must produce.
struct BadCase {
    std::vector<const char*> arguments;
    const char* message;
};

TEST(CommandLineTest, BadOptionsGiveOneLineErrors) {
    // Digits that overflow report "too large", but the same digits followed by 'x' report a
    // malformed number, so non-digits are detected before the range. "-h=1" is unknown as a whole,
    // while "--fullscreen=on" reports only the name before '='. An empty value after '=' is not
    // filled from the next argument. --measure-from must be smaller than --frames, so 60 with 60
    // fails.
    const BadCase cases[] = {
        {{"--fullscreen"}, "glintor: unknown option '--fullscreen'"},
        {{"--device", "watch"}, "glintor: unknown device 'watch'"},
        {{"--device"}, "glintor: option --device needs a value"},
        {{"--frames", "0"}, "glintor: --frames needs a positive whole number, not '0'"},
        {{"--frames", "12x"}, "glintor: --frames needs a positive whole number, not '12x'"},
        {{"--frames", "-3"}, "glintor: --frames needs a positive whole number, not '-3'"},
        {{"--frames", "99999999999999999999"}, "glintor: --frames '99999999999999999999' is too large (the largest is 18446744073709551615)"},
        {{"--frames=18446744073709551616"}, "glintor: --frames '18446744073709551616' is too large (the largest is 18446744073709551615)"},
        {{"--measure-from", "99999999999999999999"},
         "glintor: --measure-from '99999999999999999999' is too large (the largest is 18446744073709551615)"},
        {{"--frames", "99999999999999999999x"}, "glintor: --frames needs a positive whole number, not '99999999999999999999x'"},
        {{"--screenshot", ""}, "glintor: option --screenshot needs a value"},
        {{"--fixed-step"}, "glintor: --fixed-step needs --headless"},
        {{"--measure-from", "0"}, "glintor: --measure-from needs a positive whole number, not '0'"},
        {{"--measure-from"}, "glintor: option --measure-from needs a value"},
        {{"--frames", "60", "--measure-from", "60"}, "glintor: --measure-from needs a frame before --frames"},
        {{"--device="}, "glintor: option --device needs a value"},
        {{"--data-dir=", "/tmp/data"}, "glintor: option --data-dir needs a value"},
        {{"--device=watch"}, "glintor: unknown device 'watch'"},
        {{"--frames=12x"}, "glintor: --frames needs a positive whole number, not '12x'"},
        {{"--headless=yes"}, "glintor: option --headless takes no value"},
        {{"--help="}, "glintor: option --help takes no value"},
        {{"--fullscreen=on"}, "glintor: unknown option '--fullscreen'"},
        {{"-h=1"}, "glintor: unknown option '-h=1'"},
        {{"-x"}, "glintor: unknown option '-x'"},
    };
    for (const BadCase& bad : cases) {
        std::string error;
        // Parsing must fail, and the error must match exactly and hold no newline.
        EXPECT_FALSE(parse(bad.arguments, error)) << bad.message;
        EXPECT_EQ(error, bad.message);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// checkFiles returns an empty string when the script and the resource directory both pass;
// otherwise it returns an error message.
TEST(CommandLineTest, ScriptMustBeAReadableFileAndResourcesMustHoldTheGamesFiles) {
    const TemporaryDirectory directory;
    const std::string script = directory.file("taps.txt");
    std::ofstream(script) << "5 down 1 1\n";
    const std::string fifo = directory.file("fifo");
    // A FIFO exists on disk but is not a regular file. The table below expects it to be refused
    // just like a directory or a missing file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string script;
        std::string resources;
        std::string error;
    };
    // An empty script path means no script and passes. A resource directory that is empty or
    // absent fails even when no script is given.
    const Case cases[] = {
        {"", glintorResourceDir(), ""},
        {script, glintorResourceDir(), ""},
        {directory.file("missing.txt"), glintorResourceDir(), "glintor: cannot read script '" + directory.file("missing.txt") + "'"},
        {directory.path(), glintorResourceDir(), "glintor: cannot read script '" + directory.path() + "'"},
        {fifo, glintorResourceDir(), "glintor: cannot read script '" + fifo + "'"},
        {"", directory.path(), "glintor: --resources '" + directory.path() + "' holds none of the game's files"},
        {"", directory.file("missing"), "glintor: --resources '" + directory.file("missing") + "' holds none of the game's files"},
    };
    for (const Case& c : cases) {
        // Only scriptPath is set here; the resource directory reaches the check as checkFiles'
        // argument instead.
        CommandLine line;
        line.scriptPath = c.script;
        EXPECT_EQ(line.checkFiles(c.resources), c.error) << c.script << " " << c.resources;
    }
}

// The geometry one named device profile must report.
struct ProfileCase {
    const char* name;
    CGSize points;
    double scale;
    platform::DeviceIdiom idiom;
    CGSize pixels;
};

TEST(DeviceProfileTest, ProfilesHaveTheirScreens) {
    // Pixels are points times scale: long-phone is 375 x 812 at scale 3, which gives 1125 x 2436.
    const ProfileCase cases[] = {
        {"phone", {320, 480}, 1, platform::DeviceIdiom::Phone, {320, 480}},
        {"phone-retina", {320, 480}, 2, platform::DeviceIdiom::Phone, {640, 960}},
        {"tall-phone", {375, 667}, 2, platform::DeviceIdiom::Phone, {750, 1334}},
        {"long-phone", {375, 812}, 3, platform::DeviceIdiom::Phone, {1125, 2436}},
        {"tablet", {768, 1024}, 1, platform::DeviceIdiom::Tablet, {768, 1024}},
        {"tablet-retina", {768, 1024}, 2, platform::DeviceIdiom::Tablet, {1536, 2048}},
    };
    // The table must have exactly as many rows as there are profiles, so every new profile needs a
    // row here.
    EXPECT_EQ(platform::DeviceProfile::all().size(), std::size(cases));
    for (const ProfileCase& expected : cases) {
        const auto profile = platform::DeviceProfile::named(expected.name);
        ASSERT_TRUE(profile) << expected.name;
        EXPECT_EQ(profile->points, expected.points);
        EXPECT_EQ(profile->scale, expected.scale);
        EXPECT_EQ(profile->idiom, expected.idiom);
        EXPECT_EQ(profile->pixels(), expected.pixels);
        // Each profile is installed on the main screen in turn. Bounds are then checked in points
        // at the origin, with the scale read separately.
        platform::MainScreen::setProfile(*profile);
        EXPECT_EQ(platform::MainScreen::bounds(), (CGRect{CGPointZero, expected.points}));
        EXPECT_EQ(platform::MainScreen::scale(), expected.scale);
    }
}

}  // namespace
