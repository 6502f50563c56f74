#include "audio/SVUtilities.h"

// STD
#include <filesystem>
#include <system_error>

std::string SVUtilities::fullPathFromRelativePath(const std::string& relPath) {
    if (relPath.empty()) return {};
    std::filesystem::path path(relPath);
    if (path.is_relative()) path = std::filesystem::path(GLINTOR_RESOURCE_DIR) / path;
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}
