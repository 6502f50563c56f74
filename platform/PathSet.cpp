/*
 * Every member takes the one mutex; the transparent std::less<> lets contains look up a
 * string_view without building a std::string.
 */
#include "platform/PathSet.h"

namespace platform {

bool PathSet::insert(std::string_view path) {
    std::lock_guard<std::mutex> guard(_lock);
    return _paths.emplace(path).second;
}

void PathSet::erase(const std::string& path) {
    std::lock_guard<std::mutex> guard(_lock);
    _paths.erase(path);
}

bool PathSet::contains(std::string_view path) const {
    std::lock_guard<std::mutex> guard(_lock);
    return _paths.contains(path);
}

}  // namespace platform
