/*
 * Answers through one shared manager whether a path names a regular file.
 */
#include "platform/FileManager.h"

// STD
#include <filesystem>
#include <system_error>

namespace platform {

const FileManager& FileManager::defaultManager() {
    static const FileManager manager;
    return manager;
}

bool FileManager::fileExistsAtPath(const std::string& path) const {
    // Errors land here, so a failing check reads as false rather than throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace platform
