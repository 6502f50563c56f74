/*
 * Keeps a process-wide list of directory names, guarded by one mutex, and answers whether a path's
 * parent is on that list. Both sides strip trailing slashes, so "a/b/" and "a/b" match.
 */
#include "platform/UnusableDirectories.h"

// STD
#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

/// "a/b/" and "a/b" name one directory.
std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

/// The directories marked so far; guarded by lock().
std::vector<std::string>& marked() {
    static std::vector<std::string> directories;
    return directories;
}
std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void markUnusableDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> guard(lock());
    marked().emplace_back(withoutTrailingSlashes(directory));
}

bool isInUnusableDirectory(std::string_view path) {
    // The parent is the text before the last slash: "data/x.plist" gives "data", "/x" gives "/",
    // and a bare "x" gives ".". Matching compares exact text, so "./data" and "data" differ.
    const size_t slash = path.rfind('/');
    const std::string_view parent = slash == std::string_view::npos ? "."
                                    : slash == 0                  ? "/"
                                                                  : withoutTrailingSlashes(path.substr(0, slash));
    std::lock_guard<std::mutex> guard(lock());
    return std::find(marked().begin(), marked().end(), parent) != marked().end();
}

}  // namespace platform
