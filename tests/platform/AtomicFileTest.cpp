// Atomic whole-file writes.

// STD
#include <filesystem>
#include <fstream>
#include <sstream>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/AtomicFile.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

std::string contents(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

}  // namespace

TEST(AtomicFileTest, ReplacesTheFileAndMakesMissingDirectories) {
    TemporaryDirectory directory;
    std::string path = directory.file("a/b/save.plist");

    ASSERT_TRUE(platform::writeFileAtomically(path, "first", 5));
    ASSERT_TRUE(platform::writeFileAtomically(path, "second", 6));

    EXPECT_EQ(contents(path), "second");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.file("a/b"))) ++files;
    EXPECT_EQ(files, 1u);  // no temporary file left beside it
}

TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileAndLogs) {
    TemporaryDirectory directory;
    std::string path = directory.file("save.plist");
    ASSERT_TRUE(platform::writeFileAtomically(path, "old", 3));
    // A directory in the way of the rename.
    std::filesystem::create_directory(directory.file("taken"));
    std::ofstream(directory.file("taken/inside")) << "x";

    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::writeFileAtomically(directory.file("taken"), "new", 3));
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("AtomicFile: cannot write"), std::string::npos) << log;
    EXPECT_EQ(contents(path), "old");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.path())) ++files;
    EXPECT_EQ(files, 2u);  // save.plist and taken: the temporary file is gone
}

TEST(AtomicFileTest, APathTooLongForATemporaryNameFailsWithALogLine) {
    TemporaryDirectory directory;
    const std::string path = directory.file(std::string(5000, 'a'));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::writeFileAtomically(path, "new", 3));
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("AtomicFile: cannot create a temporary file"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}
