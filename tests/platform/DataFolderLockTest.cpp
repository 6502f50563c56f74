// One game per data folder: a folder held is refused to every other holder until its holder
// goes, by its destructor or by its process's death, and a holder refused holds nothing.

// STD
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// POSIX
#include <sys/wait.h>
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/DataFolderLock.h"

// Test support
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusablePaths.h"
#include "tests/support/WithoutPermissionOverride.h"

using platform::DataFolderLock;

namespace {

/// Whether another holder has folder now: a new holder of it alone is refused.
bool isHeld(const std::string& folder) { return DataFolderLock({folder}).heldElsewhere() == folder; }

}  // namespace

TEST(DataFolderLockTest, AFolderHeldIsRefusedToASecondHolderUntilTheFirstGoes) {
    TemporaryDirectory data;
    {
        const DataFolderLock first({data.path()});
        EXPECT_EQ(first.heldElsewhere(), "");
        const DataFolderLock second({data.path()});
        EXPECT_EQ(second.heldElsewhere(), data.path());
        EXPECT_TRUE(isHeld(data.path())) << "the refused second holder took nothing from the first";
    }
    EXPECT_FALSE(isHeld(data.path())) << "released with its holder";
}

TEST(DataFolderLockTest, AFolderIsReleasedWhenItsHoldersProcessDies) {
    TemporaryDirectory data;
    int held[2], never[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(never), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Holds the folder until killed: the read waits for a write that never comes.
        const DataFolderLock lock({data.path()});
        const char answer = lock.heldElsewhere().empty() ? 'y' : 'n';
        char nothing;
        _exit(write(held[1], &answer, 1) == 1 && read(never[0], &nothing, 1) >= 0 ? 0 : 1);
    }
    char answer = 0;
    ASSERT_EQ(read(held[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_TRUE(isHeld(data.path())) << "held by the other process";
    kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (const int fd : {held[0], held[1], never[0], never[1]}) close(fd);
    EXPECT_FALSE(isHeld(data.path())) << "the kernel dropped the lock with the process";
}

TEST(DataFolderLockTest, AFolderNamedTwiceIsHeldOnce) {
    TemporaryDirectory data;
    const std::string folder = data.file("data");
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory_symlink(folder, data.file("link"));
    for (const std::string& again : {folder, folder + "/", folder + "/.", data.file("link")}) {
        SCOPED_TRACE(again);
        const DataFolderLock lock({folder, again});
        EXPECT_EQ(lock.heldElsewhere(), "");
        EXPECT_TRUE(isHeld(folder));
    }
}

TEST(DataFolderLockTest, AMissingFolderIsMadeAndHeld) {
    TemporaryDirectory data;
    const std::string folder = data.file("config/glintor");
    const DataFolderLock lock({folder});
    EXPECT_EQ(lock.heldElsewhere(), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(isHeld(folder));
}

// The settings and the saves each in a folder of its own, as by default, one of them held by
// another game: the launch holds neither, and makes neither when missing.
TEST(DataFolderLockTest, AHolderRefusedForOneFolderHoldsNoneAndMakesNone) {
    TemporaryDirectory data;
    const std::string held = data.file("held"), free = data.file("free"), missing = data.file("missing");
    std::filesystem::create_directory(held);
    std::filesystem::create_directory(free);
    const DataFolderLock other({held});
    const std::vector<std::string> orders[] = {{free, held}, {held, free}, {missing, held}, {held, missing}};
    for (const std::vector<std::string>& folders : orders) {
        SCOPED_TRACE(folders[0] + " then " + folders[1]);
        const DataFolderLock lock(folders);
        EXPECT_EQ(lock.heldElsewhere(), held);
        EXPECT_FALSE(isHeld(free));
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
}

// A folder that cannot be held is left to the launch's check of its data folders, which says
// in one line that it cannot be used: the lock says nothing, refuses nothing, and holds the
// other folders.
TEST(DataFolderLockTest, AFolderThatCannotBeHeldIsPassedOverSilently) {
    for (const UnusablePath& unusable : kUnusableDirectories) {
        SCOPED_TRACE(unusable.kind);
        TemporaryDirectory scratch;
        const std::string folder = unusable.at(scratch.file("data")), other = scratch.file("saves");
        ASSERT_FALSE(folder.empty());
        std::optional<WithoutPermissionOverride> bound;
        if (unusable.needsPermissions) bound.emplace();
        testing::internal::CaptureStderr();
        const DataFolderLock lock({folder, other});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(lock.heldElsewhere(), "");
        EXPECT_TRUE(isHeld(other));
    }
}
