#include "platform/AtomicFile.h"

// STD
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

// POSIX
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Glintor
#include "platform/Log.h"

namespace platform {

namespace {

/// The temporary files' suffix after the target's name: a dot and mkstemp's six characters.
constexpr size_t kTemporarySuffix = 7;
/// The targets whose temporary files the launch removes: every writer of the data directory
/// keeps a property list.
constexpr const char* kCleanedTargetKind = ".plist";

/// The paths whose last write failed and was logged; guarded by failuresLock().
std::set<std::string, std::less<>>& failedPaths() {
    static std::set<std::string, std::less<>> paths;
    return paths;
}
std::mutex& failuresLock() {
    static std::mutex lock;
    return lock;
}

/// Logs a failed write of path unless its last write failed too.
void reportFailure(const std::string& path, const char* what) {
    const int cause = errno;
    {
        std::lock_guard<std::mutex> guard(failuresLock());
        if (!failedPaths().insert(path).second) return;
    }
    logLine("AtomicFile: %s '%s': %s; not logged again until a write there succeeds", what, path.c_str(),
            strerror(cause));
}

void reportSuccess(const std::string& path) {
    std::lock_guard<std::mutex> guard(failuresLock());
    // erase by key allocates nothing: the save after each move passes here.
    if (!failedPaths().empty()) failedPaths().erase(path);
}

bool isTemporaryName(const std::string& name) {
    if (name.size() <= kTemporarySuffix || name[name.size() - kTemporarySuffix] != '.') return false;
    for (size_t i = name.size() - kTemporarySuffix + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Closes the descriptor and removes the temporary file unless the write got as far as the rename.
// Its name lives in a fixed buffer: a save on every move makes no heap allocation.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : _target(target) {}
    ~TemporaryFile() {
        if (_fd >= 0) close(_fd);
        if (!_renamed && _fd != -1) unlink(_path);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    /// Creates "<target>.XXXXXX"; false with errno set when it cannot.
    bool open() {
        if (_target.size() + kTemporarySuffix >= sizeof _path) {
            errno = ENAMETOOLONG;
            return false;
        }
        // mkstemp rewrites the template even when it fails: build it afresh for each try.
        std::memcpy(_path, _target.data(), _target.size());
        std::memcpy(_path + _target.size(), ".XXXXXX", kTemporarySuffix + 1);
        _fd = mkstemp(_path);
        return _fd >= 0;
    }
    bool writeAll(const void* bytes, size_t length) {
        const auto* cursor = static_cast<const char*>(bytes);
        while (length > 0) {
            ssize_t written = write(_fd, cursor, length);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            cursor += written;
            length -= static_cast<size_t>(written);
        }
        return true;
    }
    bool flushAndClose() {
        bool ok = fsync(_fd) == 0;
        ok = close(_fd) == 0 && ok;
        _fd = -2;  // closed, file still to remove on failure
        return ok;
    }
    bool renameToTarget() {
        _renamed = rename(_path, _target.c_str()) == 0;
        return _renamed;
    }

private:
    const std::string& _target;
    char _path[PATH_MAX];
    int _fd = -1;
    bool _renamed = false;
};

}  // namespace

bool writeFileAtomically(const std::string& path, const void* bytes, size_t length) {
    TemporaryFile temporary(path);
    bool opened = temporary.open();
    if (!opened && errno == ENOENT) {
        // A missing directory is made on the first write; later ones find it.
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        std::error_code error;
        if (!parent.empty()) std::filesystem::create_directories(parent, error);
        if (error) errno = error.value();
        opened = !parent.empty() && !error && temporary.open();
    }
    if (!opened) {
        reportFailure(path, "cannot create a temporary file beside");
        return false;
    }
    bool written = temporary.writeAll(bytes, length);
    bool flushed = temporary.flushAndClose();
    if (!written || !flushed || !temporary.renameToTarget()) {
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
        if (!isTemporaryName(name) || !name.substr(0, name.size() - kTemporarySuffix).ends_with(kCleanedTargetKind))
            continue;
        std::error_code kindError;
        if (!entry->is_regular_file(kindError)) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry->path(), removeError))
            ++removed;
        else
            logLine("AtomicFile: cannot remove the orphaned '%s': %s", name.c_str(), removeError.message().c_str());
    }
    if (removed)
        logLine("AtomicFile: removed %zu unfinished write%s in '%s'", removed, removed == 1 ? "" : "s", directory.c_str());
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
    // mount or /proc.
    std::string probe = directory + "/.glintor-probe.XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) return std::string("cannot make a file in it: ") + strerror(errno);
    close(fd);
    unlink(probe.c_str());
    // An empty file still fits on a full disk; the first byte would not.
    struct statvfs space {};
    if (statvfs(directory.c_str(), &space) == 0 && space.f_blocks > 0 &&
        (geteuid() == 0 ? space.f_bfree : space.f_bavail) == 0)
        return strerror(ENOSPC);
    return {};
}

}  // namespace platform
