#pragma once
// Where the game's resource files are when the command line does not say: an installed copy
// keeps them in share/glintor beside its bin folder (cmake --install), found from the
// program's own path so the copy runs from any prefix and working directory; a program in
// the build tree uses the source tree's folder it was built with.

// STD
#include <string>

/// Whether folder holds at least one of the files every launch loads.
bool holdsGameFiles(const std::string& folder);

/// installedFolder (relative to programPath's folder, "../share/glintor") when it holds the
/// game's files, else buildFolder.
std::string defaultResourceFolder(const std::string& programPath, const std::string& installedFolder,
                                  const std::string& buildFolder);

/// The running program's own path (from /proc/self/exe); empty when it cannot be read.
std::string runningProgramPath();
