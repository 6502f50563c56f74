#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a
// temporary file in the same directory, are flushed to disk, and the temporary
// file is renamed over the target. Readers see the old file or the new one.

// STD
#include <cstddef>
#include <string>

namespace platform {

/// Writes bytes to path atomically, creating missing directories; false (and one
/// log line) on failure, leaving any old file untouched.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t length);

}  // namespace platform
