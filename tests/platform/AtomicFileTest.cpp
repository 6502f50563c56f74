// Atomic whole-file writes: a failure logged once per file, the temporary files of
// interrupted writes removed at launch, and the check of a directory to write in.

// STD
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// POSIX
#include <string.h>
#include <sys/stat.h>

// Glintor
#include "platform/AtomicFile.h"
#include "tests/support/ReadOnlyDirectory.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// Reads the whole file through its stream buffer. A file that cannot be opened gives an empty
// string, which none of the expected contents equal.
std::string contents(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

/// The lines of log in sorted order (a directory lists its files in no set order).
std::vector<std::string> sortedLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream text(log);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

// Writes twice to the same nested path. The first write makes the missing a and b; the second
// replaces the file.
TEST(AtomicFileTest, ReplacesTheFileAndMakesMissingDirectories) {
    TemporaryDirectory directory;
    std::string path = directory.file("a/b/save.plist");

    ASSERT_TRUE(platform::writeFileAtomically(path, "first", 5));
    ASSERT_TRUE(platform::writeFileAtomically(path, "second", 6));

    EXPECT_EQ(contents(path), "second");
    size_t files = 0;
    // Every entry of a/b is counted, including hidden ones, so a leftover temporary file would
    // make the count 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.file("a/b"))) ++files;
    EXPECT_EQ(files, 1u);  // no temporary file left beside it
}

// The target, taken, is an existing directory, and a file cannot be renamed over a directory. The
// write therefore fails at its rename, after its temporary file was made.
TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileAndLogs) {
    TemporaryDirectory directory;
    std::string path = directory.file("save.plist");
    ASSERT_TRUE(platform::writeFileAtomically(path, "old", 3));
    // A directory in the way of the rename.
    std::filesystem::create_directory(directory.file("taken"));
    std::ofstream(directory.file("taken/inside")) << "x";

    // Captured text is read back with GetCapturedStderr before the next capture begins.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::writeFileAtomically(directory.file("taken"), "new", 3));
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("AtomicFile: cannot write"), std::string::npos) << log;
    EXPECT_EQ(contents(path), "old");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.path())) ++files;
    EXPECT_EQ(files, 2u);  // save.plist and taken: the temporary file is gone
}

// A 5000-character name is too long for the file system, so not even the temporary file beside it
// can be made. The directory is left with nothing in it.
TEST(AtomicFileTest, APathTooLongForATemporaryNameFailsWithALogLine) {
    TemporaryDirectory directory;
    const std::string path = directory.file(std::string(5000, 'a'));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::writeFileAtomically(path, "new", 3));
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("AtomicFile: cannot create a temporary file"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

// In a read-only directory every write fails. Counting newlines gives the number of log lines.
TEST(AtomicFileTest, AFailureIsLoggedOncePerFileUntilAWriteThereSucceeds) {
    TemporaryDirectory directory;
    const std::string settings = directory.file("settings.plist"), scores = directory.file("scores.plist");
    const auto failures = [&](const std::vector<std::string>& paths) {
        testing::internal::CaptureStderr();
        for (const std::string& path : paths) EXPECT_FALSE(platform::writeFileAtomically(path, "x", 1)) << path;
        const std::string log = testing::internal::GetCapturedStderr();
        return std::count(log.begin(), log.end(), '\n');
    };
    {
        // Kept inside a block so the directory is writable again before the successful write to
        // settings that follows.
        const ReadOnlyDirectory locked(directory.path());
        EXPECT_EQ(failures({settings, settings, settings, scores, scores}), 2) << "one line per file";
    }
    // This success for settings lets its next failure be logged again. Scores has had no success,
    // so its repeated failure stays silent: one line in all.
    ASSERT_TRUE(platform::writeFileAtomically(settings, "x", 1));
    const ReadOnlyDirectory locked(directory.path());
    EXPECT_EQ(failures({settings, scores}), 1) << "the settings failed again after a success; the scores still fail";
}

// Orphans are a dot, glintor, the name of the written file, a hyphen, six letters or digits and
// .partial. Each kept name breaks exactly one of these parts: five characters, a '!', an
// underscore, no leading dot, a .part ending, or an empty name.
TEST(AtomicFileTest, OrphanedTemporaryFilesAreRemovedEachNamedAndNoOtherFile) {
    TemporaryDirectory directory;
    const std::vector<std::string> orphans = {".glintor-SavedGame-0-10-5.plist-a1B2c3.partial",
                                              ".glintor-UserDefaults.plist-zzzzzz.partial", ".glintor-notes-000000.partial"};
    // The player's files, another program's, and names near ours that our writer never makes;
    // the last is the form earlier versions wrote, which a player's backup can have too.
    const std::vector<std::string> kept = {"SavedGame-0-10-5.plist.backup", "notes.plist.bak001", "Info.plist.backup",
                                           "SavedGame-0-10-5.plist", ".glintor-notes-a1B2c.partial",
                                           ".glintor-notes-a1B2c!.partial", ".glintor-notes_a1B2c3.partial",
                                           "glintor-notes-a1B2c3.partial", ".glintor-notes-a1B2c3.part",
                                           ".glintor--a1B2c3.partial", "UserDefaults.plist.a1B2c3"};
    for (const auto& names : {orphans, kept})
        for (const std::string& name : names) std::ofstream(directory.file(name)) << "x";
    // Named like ours but no file a write makes: left, and the fifo does not block the clean-up.
    const std::string dir = ".glintor-Store.plist-Dir123.partial", fifo = ".glintor-Store.plist-Fifo12.partial",
                      link = ".glintor-Store.plist-Link12.partial";
    // The directory, fifo and link all match the orphan pattern but are not regular files, so the
    // clean-up must leave them in place.
    std::filesystem::create_directory(directory.file(dir));
    ASSERT_EQ(mkfifo(directory.file(fifo).c_str(), 0600), 0);
    std::filesystem::create_symlink(directory.file(kept[0]), directory.file(link));

    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::removeOrphanedTemporaryFiles(directory.path()), orphans.size());
    const std::string log = testing::internal::GetCapturedStderr();
    for (const std::string& name : orphans) EXPECT_FALSE(std::filesystem::exists(directory.file(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(directory.file(name))) << name;
    // symlink_status checks the link itself rather than what it points to.
    for (const std::string& name : {dir, fifo, link})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(directory.file(name)))) << name;
    const std::vector<std::string> said = {
        "AtomicFile: removed '" + directory.file(orphans[0]) + "', an unfinished write of 'SavedGame-0-10-5.plist'",
        "AtomicFile: removed '" + directory.file(orphans[1]) + "', an unfinished write of 'UserDefaults.plist'",
        "AtomicFile: removed '" + directory.file(orphans[2]) + "', an unfinished write of 'notes'"};
    // The log names the written file by removing the dot-glintor prefix and the final hyphen with
    // its random part. The hyphens inside SavedGame-0-10-5.plist stay.
    EXPECT_EQ(sortedLines(log), said) << "one line naming each removed file";

    testing::internal::CaptureStderr();
    // A second run finds nothing to remove, so it returns 0 and writes nothing to the log.
    EXPECT_EQ(platform::removeOrphanedTemporaryFiles(directory.path()), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing left: no line";
}

// Destroying an AtomicWrite without commit() removes its temporary file, and the target file is
// never made. A live write's temporary file matches the orphan pattern but is held by its lock, so
// the clean-up leaves it and commit() can still succeed.
TEST(AtomicFileTest, AWriteInFlightOutlivesTheCleanUpAndADroppedOneLeavesNothing) {
    TemporaryDirectory directory;
    const std::string path = directory.file("UserDefaults.plist");
    {
        platform::AtomicWrite dropped(path);
        ASSERT_TRUE(dropped.begin());
        ASSERT_TRUE(dropped.append("lost", 4));
    }
    EXPECT_TRUE(std::filesystem::is_empty(directory.path())) << "a write dropped before its commit removes its file";

    platform::AtomicWrite write(path);
    ASSERT_TRUE(write.begin());
    ASSERT_TRUE(write.append("kept", 4));
    // Its lock holds against any other open of the file, in this process as in another.
    EXPECT_EQ(platform::removeOrphanedTemporaryFiles(directory.path()), 0u);
    ASSERT_TRUE(write.commit()) << strerror(errno);
    EXPECT_EQ(contents(path), "kept");
}

// An empty reason means the directory can be used. A missing directory is made on the way, and the
// probe file is removed afterwards.
TEST(AtomicFileTest, ADirectoryToWriteInIsMadeAndOneThatCannotBeUsedSaysWhy) {
    TemporaryDirectory scratch;
    EXPECT_EQ(platform::unwritableDirectoryReason(scratch.file("new/data")), "");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.file("new/data"))) << "made as the first write would";
    EXPECT_TRUE(std::filesystem::is_empty(scratch.file("new/data"))) << "the check leaves nothing";

    std::ofstream(scratch.file("file")) << "x";
    ASSERT_EQ(mkfifo(scratch.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(scratch.file("locked"));
    // An existing path that is not a directory gives lowercase "not a directory". The capitalised
    // "Not a directory" is the system's message for a path that runs through a file.
    const struct {
        std::string directory;
        std::string reason;
    } cases[] = {
        {scratch.file("file"), "not a directory"},
        {scratch.file("fifo"), "not a directory"},
        {"/dev/null", "not a directory"},
        {scratch.file("file/data"), "Not a directory"},
        {"/proc", "cannot make a file in it: No such file or directory"},
        {scratch.file("locked"), "cannot make a file in it: Permission denied"},
    };
    // Made read-only only after the other fixtures exist, and held for the whole loop.
    const ReadOnlyDirectory locked(scratch.file("locked"));
    for (const auto& c : cases) EXPECT_EQ(platform::unwritableDirectoryReason(c.directory), c.reason) << c.directory;
}
