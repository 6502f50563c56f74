#include "platform/DataFolderLock.h"

// STD
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

// POSIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

/// A descriptor of the folder itself, or -1 with errno set. Not inherited by a program the game
/// starts, which would hold the folder past the game.
int openFolder(const std::string& folder) { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

bool sameFolder(int a, int b) {
    struct stat first {}, second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::vector<std::string>& folders) {
    for (const bool makeMissing : {false, true})
        for (const std::string& folder : folders) {
            if (!_heldElsewhere.empty()) return;
            hold(folder, makeMissing);
        }
}

DataFolderLock::~DataFolderLock() { releaseAll(); }

void DataFolderLock::hold(const std::string& folder, bool makeMissing) {
    int fd = openFolder(folder);
    if (fd < 0 && errno == ENOENT && makeMissing) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        fd = openFolder(folder);
    }
    if (fd < 0) return;
    if (std::ranges::any_of(_held, [fd](int held) { return sameFolder(fd, held); })) {
        close(fd);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        _held.push_back(fd);
        return;
    }
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    if (!taken) return;  // a file system without locks: the game runs as it would without one
    _heldElsewhere = folder;
    releaseAll();
}

void DataFolderLock::releaseAll() {
    for (const int fd : _held) close(fd);
    _held.clear();
}

}  // namespace platform
