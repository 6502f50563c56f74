#pragma once
// A set of paths that any thread may add to, remove from and ask: the process-wide records
// of the files whose failures were said in a line (the writer's failed writes, the refused
// files left in place). Asking and removing allocate nothing: the save after each move does both.

// STD
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace platform {

class PathSet {
public:
    /// Adds path; false when it was there already.
    bool insert(std::string_view path);
    void erase(const std::string& path);
    bool contains(std::string_view path) const;

private:
    mutable std::mutex _lock;
    std::set<std::string, std::less<>> _paths;
};

}  // namespace platform
