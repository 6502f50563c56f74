#pragma once
// The user's documents directory, where the program keeps the files it makes for the
// user (saved snapshots, saved games): the launcher's --data-dir, or tests' temporary
// directory, else $XDG_DATA_HOME/glintor, else ~/.local/share/glintor. Main thread only.

// STD
#include <string>

namespace platform {

/// The chosen directory, else the XDG data directory of the program. Not created here.
std::string documentsDirectory();
/// Chooses the directory; an empty one goes back to the XDG default.
void setDocumentsDirectory(const std::string& directory);
/// directory + "/" + name for a plain file name; empty (and one log line naming who asked)
/// for an empty name, ".", "..", or a name holding a '/', which would leave the directory.
std::string documentsFilePath(const std::string& name, const char* caller);

}  // namespace platform
