#pragma once

// STD
#include <string>

/// The source tree's resources/ folder, which tests load the game's files from.
std::string glintorResourceDir();
/// The freshly built glintor program that end-to-end tests start.
std::string glintorBinary();
/// The cmake that configured this build, and the build's own folder (for cmake --install).
std::string cmakeProgram();
std::string buildDirectory();
