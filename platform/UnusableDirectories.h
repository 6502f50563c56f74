#pragma once
// The directories the program has said, in one line, that it cannot use (the launch's check
// of its data directory). Reading or writing a file in one then fails for the reason already
// given, so the readers and the writer of those files say no more: an unusable data
// directory costs the player one line, not one per file.
// Any thread.

// STD
#include <string>
#include <string_view>

namespace platform {

/// Remembers directory as said to be unusable, for the rest of the process.
void markUnusableDirectory(const std::string& directory);

/// Whether path names an entry directly inside a directory marked unusable.
bool isInUnusableDirectory(std::string_view path);

}  // namespace platform
