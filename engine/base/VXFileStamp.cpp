/*
 * Fills a stamp from stat and compares every field, nanoseconds included, so two writes within one
 * second still give different stamps.
 */
#include "engine/base/VXFileStamp.h"

std::optional<VXFileStamp> VXFileStamp::of(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    return VXFileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

namespace {
// Both parts must match; timespec has no equality operator of its own.
bool same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
}  // namespace

bool VXFileStamp::operator==(const VXFileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
           same(changed, other.changed);
}
