#include "platform/RefusedFile.h"

// STD
#include <cerrno>
#include <cstdio>
#include <cstring>

// POSIX
#include <sys/stat.h>

// Platform
#include "platform/PathSet.h"

namespace platform {

namespace {

constexpr std::string_view kRefusedMark = ".refused";

/// The refused files left in place.
PathSet& heldPaths() {
    static PathSet paths;
    return paths;
}

}  // namespace

std::string refusedFilePath(std::string_view path) {
    const size_t name = path.rfind('/') + 1;  // 0 without a directory
    const size_t dot = path.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    const size_t at = dot != std::string_view::npos && dot > name ? dot : path.size();
    std::string kept(path.substr(0, at));
    kept += kRefusedMark;
    kept += path.substr(at);
    return kept;
}

std::string keepRefusedFile(const std::string& path) {
    const std::string kept = refusedFilePath(path);
    if (std::rename(path.c_str(), kept.c_str()) == 0) return "kept as '" + kept + "', ";
    const std::string why = std::strerror(errno);
    struct stat entry {};
    if (lstat(path.c_str(), &entry) != 0) return {};
    heldPaths().insert(path);
    return "left in place, not written over (cannot be kept aside: " + why + "), ";
}

bool isHeldRefusedFile(std::string_view path) { return heldPaths().contains(path); }

}  // namespace platform
