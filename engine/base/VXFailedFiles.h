#pragma once
// The files a cache could not decode, so that a broken resource asked for on every frame
// is decoded (and logged) once: each is remembered with its stamp, and a file that changed
// on disk since counts as new and is read again. A cache owns one and clears it when it is
// purged. Bounded: a full set starts again. Safe from any thread.

// STD
#include <mutex>
#include <string>
#include <unordered_map>

// Vexel
#include "engine/base/VXFileStamp.h"

class VXFailedFiles {
public:
    /// True when fullPath failed before and is unchanged since.
    bool contains(const std::string& fullPath) const;
    /// Remembers fullPath as failed as it is now; a path that cannot be stat'ed is not kept.
    void add(const std::string& fullPath);
    void clear();

private:
    static constexpr size_t kMaxFiles = 256;
    mutable std::mutex _mutex;
    std::unordered_map<std::string, VXFileStamp> _files;
};
