#pragma once
// The file system as resource lookups see it: whether a path names a plain file.
// Any thread.

// STD
#include <string>

namespace platform {

class FileManager {
public:
    /// The process's one manager.
    static const FileManager& defaultManager();

    /// path names a regular file; a directory or fifo of that name is no file.
    bool fileExistsAtPath(const std::string& path) const;
};

}  // namespace platform
