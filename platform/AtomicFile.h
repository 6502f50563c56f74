#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a
// temporary file in the same directory, are flushed to disk, and the temporary
// file is renamed over the target. Readers see the old file or the new one; a process
// killed mid-write leaves its temporary file, which the next launch removes.
//
// A temporary file is named ".glintor-<the target's name>-XXXXXX.partial" (XXXXXX: six
// letters or digits): no file of the player's or of another program looks like that, so
// the clean-up removes nothing else from a directory it shares. Its writer holds an
// exclusive lock (flock) on it from its creation to its rename, and the clean-up removes
// only temporary files no process holds: the write in flight of a process that writes there
// without holding the folder (platform/DataFolderLock.h), an older copy of the game, stays.
// Any thread.

// STD
#include <cstddef>
#include <string>

// POSIX
#include <limits.h>

namespace platform {

/// One atomic write in steps: begin makes and locks the temporary file beside the target,
/// append fills it, commit flushes it to disk and renames it over the target. Dropped before
/// its commit succeeds, it removes its temporary file. Makes no heap allocation: the save
/// after each move passes here.
class AtomicWrite {
public:
    /// target: the file to replace, which must outlive the write.
    explicit AtomicWrite(const std::string& target) : _target(target) {}
    ~AtomicWrite();
    AtomicWrite(const AtomicWrite&) = delete;
    AtomicWrite& operator=(const AtomicWrite&) = delete;

    /// Makes the temporary file and takes its lock; false with errno set when it cannot
    /// (ENOENT: the target's directory is missing).
    bool begin();
    /// false with errno set when the bytes cannot all be written.
    bool append(const void* bytes, size_t length);
    /// false with errno set when the bytes cannot be flushed or the rename fails.
    bool commit();

private:
    bool create();
    void discard();

    const std::string& _target;
    char _path[PATH_MAX];
    int _fd = -1;
    bool _committed = false;
};

/// Writes bytes to path atomically, creating missing directories; false on failure, leaving
/// any old file untouched. A failure is logged once per path: the next failures of the same
/// path are not, until one of its writes succeeds (a full disk fails every save alike). A
/// failure in a directory said to be unusable (platform/UnusableDirectories.h) is not logged.
/// A refused file that could not be kept aside (platform/RefusedFile.h) is never replaced:
/// false, without a line, since its reader's line said so.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t length);

/// Removes the temporary files that writes into directory left behind when their process
/// died before the rename, and no other file: one line names each removed file. A temporary
/// file another process still holds is a write in flight and stays. Answers how many were
/// removed. Call at launch, before any write into directory.
size_t removeOrphanedTemporaryFiles(const std::string& directory);

/// Why atomic writes cannot happen in directory, or empty when they can: it is no directory,
/// cannot be made, refuses a new file (read-only, no permission, /proc) or its disk is full.
/// Makes the directory when missing, as the first write would.
std::string unwritableDirectoryReason(const std::string& directory);

}  // namespace platform
