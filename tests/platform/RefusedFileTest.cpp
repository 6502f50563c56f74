// A refused data file set aside under a name that says so, never written over.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Platform
#include "platform/AtomicFile.h"
#include "platform/RefusedFile.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// Streams the whole file through its buffer into a string; a file that cannot be opened yields an
// empty string.
std::string contents(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// ".refused" goes before the last extension of the file name, so "scores.v2.plist" keeps ".v2" in
// front of it. A name with no extension gets it appended. The dot in the directory "data.d" is not
// taken as an extension, and a name that is only ".plist" counts as having none.
TEST(RefusedFileTest, TheKeptNameSaysRefusedAndKeepsTheExtension) {
    const struct {
        const char* path;
        const char* kept;
    } cases[] = {
        {"/data/UserDefaults.plist", "/data/UserDefaults.refused.plist"},
        {"/data/Glintor-0-10-5.plist", "/data/Glintor-0-10-5.refused.plist"},
        {"/data/scores.v2.plist", "/data/scores.v2.refused.plist"},
        {"/data/Store", "/data/Store.refused"},
        {"/data.d/Store", "/data.d/Store.refused"},
        {"/data/.plist", "/data/.plist.refused"},
        {"Store.plist", "Store.refused.plist"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::refusedFilePath(c.path), c.kept) << c.path;
}

// keepRefusedFile renames the file to its refused name and answers a phrase for the caller to
// splice into its log line. A later refusal renames over the earlier copy.
TEST(RefusedFileTest, ARefusedFileIsMovedBesideAndTheNewestRefusalReplacesTheOlder) {
    TemporaryDirectory directory;
    const std::string path = directory.file("Scores.plist"), kept = directory.file("Scores.refused.plist");
    std::ofstream(path) << "first refused";
    EXPECT_EQ(platform::keepRefusedFile(path), "kept as '" + kept + "', ");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(contents(kept), "first refused");

    std::ofstream(path) << "second refused";
    EXPECT_EQ(platform::keepRefusedFile(path), "kept as '" + kept + "', ");
    EXPECT_EQ(contents(kept), "second refused") << "one kept per file, the newest";
    // Once the refused file has moved aside, nothing holds the original path, and a normal write
    // there succeeds.
    EXPECT_TRUE(platform::writeFileAtomically(path, "fresh", 5));
    EXPECT_EQ(contents(path), "fresh");
}

// A directory in the kept file's place: the rename cannot replace it.
TEST(RefusedFileTest, AFileThatCannotBeKeptAsideIsLeftInPlaceAndNoWriteReplacesIt) {
    // A non-empty directory sits at the kept name, so the rename fails. The file stays put, and
    // the phrase carries the system's reason.
    TemporaryDirectory directory;
    const std::string path = directory.file("Scores.plist"), other = directory.file("Other.plist");
    std::filesystem::create_directories(directory.file("Scores.refused.plist/inside"));
    std::ofstream(path) << "refused";
    EXPECT_EQ(platform::keepRefusedFile(path), "left in place, not written over (cannot be kept aside: Is a directory), ");

    // The path is now held: writes to it fail quietly and its refused contents survive, while a
    // sibling path in the same directory is still written.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::writeFileAtomically(path, "fresh", 5));
    EXPECT_FALSE(platform::writeFileAtomically(path, "fresher", 7));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "its reader's line said so";
    EXPECT_EQ(contents(path), "refused");
    EXPECT_TRUE(platform::writeFileAtomically(other, "other", 5)) << "only that file is held";
}

// No entry can be reached there: nothing to keep, and the write fails for its own reason.
TEST(RefusedFileTest, APathThroughAFileKeepsNothingAndHoldsNothing) {
    // A regular file stands where a directory should be, so no entry under it exists. The phrase
    // is empty and the path is never marked as held.
    TemporaryDirectory directory;
    std::ofstream(directory.file("plain")) << "x";
    const std::string path = directory.file("plain/Scores.plist");
    EXPECT_EQ(platform::keepRefusedFile(path), "");
    EXPECT_FALSE(platform::isHeldRefusedFile(path));
}

}  // namespace
