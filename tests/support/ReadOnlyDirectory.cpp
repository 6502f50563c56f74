/*
 * Makes a directory r-x for everyone, then drops the thread's permission overrides; the destructor
 * undoes both in reverse order.
 */
#include "tests/support/ReadOnlyDirectory.h"

// STD
#include <filesystem>

ReadOnlyDirectory::ReadOnlyDirectory(std::string path) : _path(std::move(path)) {
    namespace fs = std::filesystem;
    fs::permissions(_path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    _bound.emplace();
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
    _bound.reset();
    // Sets the mode to exactly 0700, not to whatever it was before the constructor.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all);
}
