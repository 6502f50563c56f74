#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a
// temporary file in the same directory, are flushed to disk, and the temporary
// file is renamed over the target. Readers see the old file or the new one; a process
// killed mid-write leaves its temporary file, which the next start removes.
// Any thread.

// STD
#include <cstddef>
#include <string>

namespace platform {

/// Writes bytes to path atomically, creating missing directories; false on failure, leaving
/// any old file untouched. A failure is logged once per path: the next failures of the same
/// path are not, until one of its writes succeeds (a full disk fails every save alike).
bool writeFileAtomically(const std::string& path, const void* bytes, size_t length);

/// Removes the temporary files that writes into directory left behind when the process
/// died before their rename: "<target>.XXXXXX" beside a property-list target
/// ("….plist"), the kind every writer of the data directory keeps (settings, leaderboards,
/// store, saved games). Other names are left alone: the directory may be shared. Answers
/// how many (one log line when any). Call at launch, before any write into directory.
size_t removeOrphanedTemporaryFiles(const std::string& directory);

/// Why atomic writes cannot happen in directory, or empty when they can: it is no directory,
/// cannot be made, refuses a new file (read-only, no permission, /proc) or its disk is full.
/// Makes the directory when missing, as the first write would.
std::string unwritableDirectoryReason(const std::string& directory);

}  // namespace platform
