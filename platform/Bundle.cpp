/*
 * Resolves resource names below the resource path. It refuses absolute names and names that climb
 * with "..". It answers a full path only when the file manager finds a file there.
 */
#include "platform/Bundle.h"

// STD
#include <filesystem>

// Platform
#include "platform/FileManager.h"

namespace platform {

namespace fs = std::filesystem;

bool Bundle::isNameInside(const std::string& name) {
    const fs::path path(name);
    if (name.empty() || path.is_absolute()) return false;
    // Each component is compared, so "a/../b" is refused even though it would stay inside.
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
}

std::string Bundle::pathForResource(const std::string& name, const std::string& directory) const {
    const std::string relative = (fs::path(directory) / name).string();
    // Directory and name are checked as one joined path, so an absolute or climbing directory is
    // refused as well as such a name.
    if (name.empty() || !isNameInside(relative)) return {};
    const std::string full = (fs::path(resourcePath_) / relative).string();
    return FileManager::defaultManager().fileExistsAtPath(full) ? full : std::string();
}

}  // namespace platform
