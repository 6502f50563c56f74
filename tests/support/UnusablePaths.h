#pragma once
// What a player's disk can hold where the program expects one of its files or its data
// directory, each made at a path by a test: a symlink loop, a name too long, a place below
// a directory that cannot be searched, a directory, a fifo, a path through a plain file;
// for the directory also a plain file, /dev/null, /proc and a read-only directory.
// The first three make stat fail with an error other than "no such file", which
// std::filesystem's calls without an error code throw; the last (ENOTDIR) they take for
// "not found", though the file is there and broken. Each holds for root too: the
// name too long and the path through a file are symlinks to such paths, and "no
// permission" needs the thread (WithoutPermissionOverride) or the program
// (kWithoutPermissionOverride) bound by file permissions.

// STD
#include <cctype>
#include <cerrno>
#include <ostream>
#include <string>

// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Test support
#include "tests/support/WithoutPermissionOverride.h"

struct UnusablePath {
    const char* kind;
    /// The reason a line about it gives: strerror's text of the stat error, or the kind.
    const char* reason;
    /// Makes it at path, whose directory exists; false when it cannot. Null: it is at fixed.
    bool (*make)(const std::string& path);
    const char* fixed = nullptr;
    /// Only bound by file permissions does it fail.
    bool needsPermissions = false;

    /// Where it is for a test whose scratch path is given: made there, or fixed; empty when
    /// it cannot be made.
    std::string at(const std::string& path) const {
        if (fixed) return fixed;
        return make(path) ? path : std::string();
    }
};

/// Parameterised tests print a case by its kind.
inline void PrintTo(const UnusablePath& path, std::ostream* out) { *out << path.kind; }

namespace unusable {

/// kind as a test name: its words joined in camel case.
inline std::string testName(const char* kind) {
    std::string name;
    bool upper = true;
    for (const char* c = kind; *c; ++c) {
        if (*c == ' ') {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

inline std::string beside(const std::string& path, const char* name) {
    return path.substr(0, path.rfind('/') + 1) + name;
}

inline bool symlinkLoop(const std::string& path) { return symlink(path.c_str(), path.c_str()) == 0; }

inline bool nameTooLong(const std::string& path) {
    return symlink(beside(path, "").append(300, 'n').c_str(), path.c_str()) == 0;
}

inline bool belowUnsearchable(const std::string& path) {
    const std::string locked = beside(path, "locked");
    return (mkdir(locked.c_str(), 0) == 0 || errno == EEXIST) && symlink((locked + "/inside").c_str(), path.c_str()) == 0;
}

inline bool directory(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }

inline bool fifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

inline bool plainFile(const std::string& path) {
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

inline bool readOnlyDirectory(const std::string& path) { return mkdir(path.c_str(), 0555) == 0; }

inline bool throughAFile(const std::string& path) {
    const std::string plain = beside(path, "plain");
    return plainFile(plain) && symlink((plain + "/inside").c_str(), path.c_str()) == 0;
}

}  // namespace unusable

/// In place of a file the program reads.
inline const UnusablePath kUnusableFiles[] = {
    {"symlink loop", "Too many levels of symbolic links", unusable::symlinkLoop},
    {"name too long", "File name too long", unusable::nameTooLong},
    {"no permission", "Permission denied", unusable::belowUnsearchable, nullptr, true},
    {"directory", "a directory", unusable::directory},
    {"fifo", "not a regular file", unusable::fifo},
    {"path through a file", "Not a directory", unusable::throughAFile},
};

/// In place of the program's data directory (full disk aside, which needs a mount).
inline const UnusablePath kUnusableDirectories[] = {
    {"symlink loop", "Too many levels of symbolic links", unusable::symlinkLoop},
    {"name too long", "File name too long", unusable::nameTooLong},
    {"unsearchable parent", "Permission denied", unusable::belowUnsearchable, nullptr, true},
    {"path through a file", "Not a directory", unusable::throughAFile},
    {"file", "not a directory", unusable::plainFile},
    {"fifo", "not a directory", unusable::fifo},
    {"dev null", "not a directory", nullptr, "/dev/null"},
    {"proc", "cannot make a file in it: No such file or directory", nullptr, "/proc"},
    {"read only", "cannot make a file in it: Permission denied", unusable::readOnlyDirectory, nullptr, true},
};
