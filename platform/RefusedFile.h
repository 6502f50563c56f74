#pragma once
// A data file its reader refused (too large, malformed, unreadable) still holds the player's
// data, and the fresh start's next write would replace it: it is set aside first, renamed in
// its own directory to a name that says so, "UserDefaults.plist" → "UserDefaults.refused.plist".
// rename(2) moves the entry itself (a symlink stays a symlink, a fifo a fifo) and replaces an
// older kept file: one is kept per file, the newest. An entry that cannot be moved stays where
// it is, and writeFileAtomically replaces it for none of this process's writes: a failed read
// deletes nothing. Where no entry can be reached (its directory is missing, a loop, a file),
// there is nothing to keep and nothing a write could replace.
// Any thread.

// STD
#include <string>
#include <string_view>

namespace platform {

/// Where a refused file at path is kept: its name with ".refused" before the extension
/// ("Glintor-0-10-5.plist" → "Glintor-0-10-5.refused.plist"), after a name without one.
std::string refusedFilePath(std::string_view path);

/// Moves the refused file at path to refusedFilePath(path) and answers the words its reader's
/// one line gives before going on: "kept as '<where>', ", or, when the entry cannot be moved,
/// "left in place, not written over (cannot be kept aside: <why>), ", the path then held
/// (isHeldRefusedFile) for the rest of the process; nothing when no entry is there.
std::string keepRefusedFile(const std::string& path);

/// Whether path holds a refused file that could not be kept aside, which no write may replace.
/// Allocates nothing: the save after each move asks.
bool isHeldRefusedFile(std::string_view path);

}  // namespace platform
