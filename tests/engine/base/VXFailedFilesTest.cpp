// Failed files are remembered while they stay as they were: whatever changes a file's
// stamp (contents of another size, a new modification time, a replacement by rename,
// removal) makes it new again.

// STD
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/base/VXFailedFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// The temporary stream truncates the file, writes the text and closes at the end of the statement,
// so the file is complete before the next step.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A row pairs a name, used as the case's suffix, with a change made to the failed file and whether
// the file must still count as failed after it.
struct ChangeCase {
    const char* name;
    std::function<void(const TemporaryDirectory&, const std::string&)> change;
    bool stillFailed;
};

using case_name::PrintTo;

class VXFailedFilesChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// Every case starts from a new directory and a new failed set, so no row sees another's state.
TEST_P(VXFailedFilesChangeTest, RemembersAFileUntilItChanges) {
    TemporaryDirectory directory;
    const std::string path = directory.file("broken.png");
    write(path, "broken");
    VXFailedFiles failed;
    // A file that exists but was never added does not count as failed.
    EXPECT_FALSE(failed.contains(path));
    failed.add(path);
    EXPECT_TRUE(failed.contains(path));
    // The change is also given the directory, so a row can make a sibling file.
    GetParam().change(directory, path);
    EXPECT_EQ(failed.contains(path), GetParam().stillFailed);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VXFailedFilesChangeTest,
    ::testing::Values(
        ChangeCase{"Unchanged", [](const TemporaryDirectory&, const std::string&) {}, true},
        ChangeCase{"ReadAgain", [](const TemporaryDirectory&, const std::string& path) { std::ifstream(path).get(); }, true},
        ChangeCase{"OtherSize", [](const TemporaryDirectory&, const std::string& path) { write(path, "mended!"); }, false},
        ChangeCase{"NewTime",
                   [](const TemporaryDirectory&, const std::string& path) {
                       // The first timespec is the access time, left as it is by UTIME_OMIT. The
                       // second sets the modification time to 12345 seconds after the epoch, so
                       // the size stays the same and only the time differs.
                       const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
                       utimensat(AT_FDCWD, path.c_str(), times, 0);
                   },
                   false},
        ChangeCase{"ReplacedByRename",
                   [](const TemporaryDirectory& directory, const std::string& path) {
                       const std::string other = directory.file("other");
                       // "BROKEN" has the same six-byte length as "broken", so the size matches.
                       write(other, "BROKEN");
                       struct stat before {};
                       // The original's times are read before the rename so they can be copied
                       // onto the replacement.
                       stat(path.c_str(), &before);
                       const timespec times[2] = {before.st_atim, before.st_mtim};
                       utimensat(AT_FDCWD, other.c_str(), times, 0);  // same size and time: only the inode differs
                       // The rename swaps in the other file under the same path, so the path now
                       // names a different inode.
                       std::filesystem::rename(other, path);
                   },
                   false},
        ChangeCase{"Removed", [](const TemporaryDirectory&, const std::string& path) { std::filesystem::remove(path); },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Adding a path that does not exist leaves nothing to remember, and clear drops every entry that
// was added.
TEST(VXFailedFilesTest, KeepsNoMissingFileAndForgetsOnClear) {
    TemporaryDirectory directory;
    VXFailedFiles failed;
    failed.add(directory.file("missing.png"));
    EXPECT_FALSE(failed.contains(directory.file("missing.png")));
    const std::string path = directory.file("broken.png");
    write(path, "broken");
    failed.add(path);
    failed.clear();
    EXPECT_FALSE(failed.contains(path));
}

}  // namespace
