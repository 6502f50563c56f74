#include "platform/StoredList.h"

// STD
#include <cerrno>
#include <cstring>

// POSIX
#include <sys/stat.h>

// Platform
#include "platform/Log.h"
#include "platform/UnusableDirectories.h"

namespace platform {

namespace {

/// Whether path cannot be reached because its directory cannot, which was said in one line.
bool failsWithItsUnusableDirectory(const std::string& path) {
    if (!isInUnusableDirectory(path)) return false;
    struct stat info {};
    // With its slash: only a directory passes.
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return stat(directory.c_str(), &info) != 0;
}

}  // namespace

PropertyList readStoredList(const std::string& path, const char* reader) {
    // stat, not std::filesystem::exists: the error is kept, and only "no such file" means
    // nothing stored yet (a path through a regular file, ENOTDIR, is a broken directory).
    struct stat info {};
    const char* reason = nullptr;
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        reason = std::strerror(errno);
        if (failsWithItsUnusableDirectory(path)) return {};
    } else if (!S_ISREG(info.st_mode)) {
        // A fifo would block the read and a directory cannot be read at all.
        reason = S_ISDIR(info.st_mode) ? "a directory" : "not a regular file";
    }
    if (reason) {
        logLine("%s: cannot read '%s' (%s); starting afresh", reader, path.c_str(), reason);
        return {};
    }
    PropertyList list = PropertyList::fromFile(path);  // logs what it cannot parse
    if (list.isNone()) logLine("%s: '%s' holds no property list; starting afresh", reader, path.c_str());
    return list;
}

}  // namespace platform
