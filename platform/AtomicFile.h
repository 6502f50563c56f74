#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a
// temporary file in the same directory, are flushed to disk, and the temporary
// file is renamed over the target. Readers see the old file or the new one; a process
// killed mid-write leaves its temporary file, which the next start removes.

// STD
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

/// Writes bytes to path atomically, creating missing directories; false (and one
/// log line) on failure, leaving any old file untouched.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t length);

/// Removes the temporary files that writes into directory left behind when the process
/// died before their rename ("<target>.XXXXXX"), for the targets isOurs accepts; answers
/// how many. Call it before any write to those targets has started.
size_t removeOrphanedTemporaryFiles(const std::string& directory,
                                    const std::function<bool(const std::string& target)>& isOurs);

}  // namespace platform
