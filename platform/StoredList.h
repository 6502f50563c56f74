#pragma once
// Reads a property list the program stored in its data directory (settings, leaderboards,
// store, settings' overrides). The path comes from the player's disk, where anything can
// stand in the file's place: a symlink loop, a directory, a fifo, a name too long, a
// directory that cannot be searched. None of these ends the program: each counts as a file
// that cannot be read, logged once, and the reader starts afresh.

// STD
#include <string>

// Platform
#include "platform/PropertyList.h"

namespace platform {

/// The list stored at path. None, silently, when nothing is stored there yet; none with a
/// line naming reader, path and reason ("…; starting afresh") when what is there cannot be
/// read as a list, unless the list cannot be reached because its directory cannot, which the
/// launch said in one line (platform/UnusableDirectories.h).
PropertyList readStoredList(const std::string& path, const char* reader);

}  // namespace platform
