#pragma once
// Makes a directory read-only for the calling thread while the object lives, also when
// the tests run as root: the directory's mode becomes r-x for everyone, and the thread
// loses the capabilities that override file permissions (WithoutPermissionOverride).
// Both are restored when the object goes, so the writes under test must happen on the
// constructing thread.

// STD
#include <optional>
#include <string>

// Test support
#include "tests/support/WithoutPermissionOverride.h"

class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::string path);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

private:
    std::string _path;
    std::optional<WithoutPermissionOverride> _bound;  // made after the mode change, gone before its undoing
};
