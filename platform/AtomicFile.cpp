#include "platform/AtomicFile.h"

// STD
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

// POSIX
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Glintor
#include "platform/Log.h"
#include "platform/PathSet.h"
#include "platform/RefusedFile.h"
#include "platform/UnusableDirectories.h"

namespace platform {

namespace {

/// A temporary file's name: kPrefix, the target's name, kUnique (a dash and mkstemp's six
/// letters or digits), kSuffix.
constexpr std::string_view kPrefix = ".glintor-";
constexpr std::string_view kUnique = "-XXXXXX";
constexpr std::string_view kSuffix = ".partial";
/// Fresh names tried when a clean-up elsewhere takes each new temporary file before its lock.
constexpr int kCreateAttempts = 4;

/// The paths whose last write failed and was logged.
PathSet& failedPaths() {
    static PathSet paths;
    return paths;
}

/// Logs a failed write of path unless its last write failed too, or its directory was said
/// to be unusable.
void reportFailure(const std::string& path, const char* what) {
    const int cause = errno;
    if (isInUnusableDirectory(path) || !failedPaths().insert(path)) return;
    logLine("AtomicFile: %s '%s': %s; not logged again until a write there succeeds", what, path.c_str(),
            strerror(cause));
}

void reportSuccess(const std::string& path) { failedPaths().erase(path); }

/// The target's name within name when name is one of our temporary files', else empty.
std::string_view targetOfTemporary(std::string_view name) {
    if (name.size() <= kPrefix.size() + kUnique.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return {};
    name.remove_suffix(kSuffix.size());
    const std::string_view unique = name.substr(name.size() - kUnique.size());
    if (unique.front() != '-' ||
        !std::all_of(unique.begin() + 1, unique.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return {};
    name.remove_suffix(kUnique.size());
    name.remove_prefix(kPrefix.size());
    return name;
}

/// Removes path, a temporary file's name, unless it names no regular file or a process holds
/// its lock (a write in flight). Answers 0 when removed, the error when the removal failed,
/// and -1 when the file is not to be removed.
int removeUnheld(const std::string& path) {
    // Non-blocking: a fifo by that name would block the open. Gone meanwhile: renamed by its writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened {}, named {};
    int result = -1;
    // Unlinked by name only while the name still leads to the file locked: its writer may
    // have renamed it over its target before the lock was taken.
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        result = unlink(path.c_str()) == 0 ? 0 : errno;
    close(fd);
    return result;
}

}  // namespace

AtomicWrite::~AtomicWrite() { discard(); }

bool AtomicWrite::begin() {
    discard();
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (!create()) return false;
        // A clean-up elsewhere may have locked and removed the new file before this lock:
        // the write then goes to a fresh one. A file system without locks still takes the write.
        int locked;
        do locked = flock(_fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat info {};
        if (fstat(_fd, &info) != 0 || info.st_nlink > 0) return true;
        close(_fd);
        _fd = -1;
    }
    errno = EAGAIN;
    return false;
}

bool AtomicWrite::create() {
    const size_t slash = _target.rfind('/') + 1;  // 0 without a directory
    const std::string_view directory(_target.data(), slash), name(_target.data() + slash, _target.size() - slash);
    if (directory.size() + kPrefix.size() + name.size() + kUnique.size() + kSuffix.size() >= sizeof _path) {
        errno = ENAMETOOLONG;
        return false;
    }
    // mkostemps rewrites the template even when it fails: build it afresh for each try.
    char* end = _path;
    for (std::string_view part : {directory, kPrefix, name, kUnique, kSuffix}) end = std::copy(part.begin(), part.end(), end);
    *end = '\0';
    _fd = mkostemps(_path, int(kSuffix.size()), O_CLOEXEC);
    return _fd >= 0;
}

bool AtomicWrite::append(const void* bytes, size_t length) {
    const auto* cursor = static_cast<const char*>(bytes);
    while (length > 0) {
        ssize_t written = write(_fd, cursor, length);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = ENOSPC;
        if (written <= 0) return false;
        cursor += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool AtomicWrite::commit() {
    // Renamed while still locked: until then no clean-up may take it for an orphan.
    _committed = fsync(_fd) == 0 && rename(_path, _target.c_str()) == 0;
    return _committed;
}

void AtomicWrite::discard() {
    if (_fd < 0) return;
    if (!_committed) unlink(_path);
    close(_fd);
    _fd = -1;
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t length) {
    // Its reader's line said it stays: the player's data is there and nowhere else.
    if (isHeldRefusedFile(path)) return false;
    AtomicWrite write(path);
    bool begun = write.begin();
    if (!begun && errno == ENOENT) {
        // A missing directory is made on the first write; later ones find it.
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        std::error_code error;
        if (!parent.empty()) std::filesystem::create_directories(parent, error);
        if (error) errno = error.value();
        begun = !parent.empty() && !error && write.begin();
    }
    if (!begun) {
        reportFailure(path, "cannot create a temporary file beside");
        return false;
    }
    if (!write.append(bytes, length) || !write.commit()) {
        reportFailure(path, "cannot write");
        return false;
    }
    reportSuccess(path);
    return true;
}

size_t removeOrphanedTemporaryFiles(const std::string& directory) {
    size_t removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string_view target = targetOfTemporary(name);
        if (target.empty()) continue;
        const std::string path = entry->path().string();
        const int result = removeUnheld(path);
        if (result == 0) {
            ++removed;
            logLine("AtomicFile: removed '%s', an unfinished write of '%.*s'", path.c_str(), int(target.size()),
                    target.data());
        } else if (result > 0) {
            logLine("AtomicFile: cannot remove the orphaned '%s': %s", path.c_str(), strerror(result));
        }
    }
    return removed;
}

std::string unwritableDirectoryReason(const std::string& directory) {
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0) {
        if (errno != ENOENT) return strerror(errno);
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        if (error) return "cannot be made: " + error.message();
    } else if (!S_ISDIR(info.st_mode)) {
        return "not a directory";
    }
    // Only making a file tells: root passes every permission bit, but not a read-only
    // mount or /proc. The probe is a temporary file like a write's, removed when dropped.
    const std::string probe = directory + "/probe";
    if (!AtomicWrite(probe).begin()) return std::string("cannot make a file in it: ") + strerror(errno);
    // An empty file still fits on a full disk; the first byte would not.
    struct statvfs space {};
    if (statvfs(directory.c_str(), &space) == 0 && space.f_blocks > 0 &&
        (geteuid() == 0 ? space.f_bfree : space.f_bavail) == 0)
        return strerror(ENOSPC);
    return {};
}

}  // namespace platform
