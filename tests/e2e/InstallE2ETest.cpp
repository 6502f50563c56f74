// cmake --install into a scratch prefix: the installed program runs from another folder and
// finds its resources in its prefix without --resources, and a desktop finds its entry and
// icon where the freedesktop.org menus and icon themes look.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

// Platform
#include "platform/DeviceProfile.h"
#include "platform/ImageDecoder.h"

#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Runs command (shell syntax) in folder; its exit status, its output in output.
int runIn(const std::string& folder, const std::string& command, std::string& output) {
    const std::string outputPath = folder + "/output.txt";
    const int raw = std::system(("cd '" + folder + "' && " + command + " >'" + outputPath + "' 2>&1").c_str());
    output = contents(outputPath);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(InstallE2ETest, AnInstalledCopyRunsFromAScratchPrefixAndDesktopsFindIt) {
    const TemporaryDirectory scratch;
    const std::string prefix = scratch.file("prefix"), elsewhere = scratch.file("elsewhere");
    std::filesystem::create_directories(elsewhere);
    std::string output;
    ASSERT_EQ(runIn(scratch.path(), "'" + cmakeProgram() + "' --install '" + buildDirectory() + "' --prefix '" + prefix + "'",
                    output), 0)
        << output;

    namespace fs = std::filesystem;
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/glintor/element.plist"));
    const std::string entry = contents(prefix + "/share/applications/glintor.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    for (const char* line : {"\nType=Application\n", "\nExec=glintor\n", "\nIcon=glintor\n", "\nCategories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    const auto icon = platform::decodeImageFile(prefix + "/share/icons/hicolor/256x256/apps/glintor.png", 4096);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 256u);
    EXPECT_EQ(icon->height, 256u);

    const std::string program = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '" + prefix + "/bin/glintor'";
    ASSERT_EQ(runIn(elsewhere, program + " --help", output), 0) << output;
    EXPECT_NE(output.find("(default: " + prefix + "/share/glintor)"), std::string::npos)
        << "the installed copy uses its own resources:\n" << output;
    ASSERT_EQ(runIn(elsewhere, program + " --headless --frames 20 --data-dir data --screenshot shot.png", output), 0)
        << output;
    const auto shot = platform::decodeImageFile(elsewhere + "/shot.png", 4096);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, uint32_t(platform::DeviceProfile::defaultProfile().pixels().width));
}

}  // namespace
