#pragma once
// A file's identity and version as the file system reports them: device, inode, size,
// modification and status-change times. A file rewritten in place, replaced by a rename or
// given other permissions gets another stamp, so caches keyed by path can tell that they
// must read it again.

// STD
#include <optional>
#include <string>
#include <sys/stat.h>

struct VXFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};  ///< also moves with permissions, which decide whether it can be read

    /// The stamp of path now; nothing when it cannot be stat'ed (missing, unreadable folder).
    static std::optional<VXFileStamp> of(const std::string& path);
    bool operator==(const VXFileStamp& other) const;
};
