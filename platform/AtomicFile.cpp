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
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pathTemplate) : _path(std::move(pathTemplate)) { _fd = mkstemp(_path.data()); }
    ~TemporaryFile() {
        if (_fd >= 0) close(_fd);
        if (!_renamed && _fd != -1) unlink(_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return _fd >= 0; }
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
    bool renameTo(const std::string& path) {
        _renamed = rename(_path.c_str(), path.c_str()) == 0;
        return _renamed;
    }

private:
    std::string _path;
    int _fd = -1;
    bool _renamed = false;
};

}  // namespace

bool writeFileAtomically(const std::string& path, const void* bytes, size_t length) {
    std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    TemporaryFile temporary(path + ".XXXXXX");
    if (!temporary.isOpen()) {
        logLine("AtomicFile: cannot create a temporary file beside '%s': %s", path.c_str(), strerror(errno));
        return false;
    }
    bool written = temporary.writeAll(bytes, length);
    bool flushed = temporary.flushAndClose();
    if (!written || !flushed || !temporary.renameTo(path)) {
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
