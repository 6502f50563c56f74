#include "platform/AtomicFile.h"

// STD
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

// POSIX
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

// Glintor
#include "platform/Log.h"

namespace platform {

namespace {

/// The temporary files' suffix after the target's name: a dot and mkstemp's six characters.
constexpr size_t kTemporarySuffix = 7;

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
        logLine("AtomicFile: cannot create a temporary file beside '%s': %s", path.c_str(), strerror(errno));
        return false;
    }
    bool written = temporary.writeAll(bytes, length);
    bool flushed = temporary.flushAndClose();
    if (!written || !flushed || !temporary.renameToTarget()) {
        logLine("AtomicFile: cannot write '%s': %s", path.c_str(), strerror(errno));
        return false;
    }
    return true;
}

size_t removeOrphanedTemporaryFiles(const std::string& directory,
                                    const std::function<bool(const std::string& target)>& isOurs) {
    size_t removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!isTemporaryName(name) || !entry->is_regular_file(error)) continue;
        if (!isOurs(name.substr(0, name.size() - kTemporarySuffix))) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry->path(), removeError))
            ++removed;
        else
            logLine("AtomicFile: cannot remove the orphaned '%s': %s", name.c_str(), removeError.message().c_str());
    }
    return removed;
}

}  // namespace platform
