/*
 * Keeps, under one lock, each failed path with the stamp taken when it failed; contains stats the
 * file again, so an edited, replaced or re-permissioned file no longer counts as failed.
 */
#include "engine/base/VXFailedFiles.h"

bool VXFailedFiles::contains(const std::string& fullPath) const {
    std::lock_guard lock(_mutex);
    if (_files.empty()) return false;
    const auto found = _files.find(fullPath);
    if (found == _files.end()) return false;
    const std::optional<VXFileStamp> now = VXFileStamp::of(fullPath);
    return now && *now == found->second;
}

void VXFailedFiles::add(const std::string& fullPath) {
    const std::optional<VXFileStamp> stamp = VXFileStamp::of(fullPath);
    if (!stamp) return;
    std::lock_guard lock(_mutex);
    // At the bound the whole set is dropped at once, not one entry.
    if (_files.size() >= kMaxFiles) _files.clear();
    _files.insert_or_assign(fullPath, *stamp);
}

void VXFailedFiles::clear() {
    std::lock_guard lock(_mutex);
    _files.clear();
}
