// The build's paths live in this one file, so no other test source depends on where
// the tree is checked out (and compiled objects can be shared between checkouts).
#include "tests/support/Paths.h"

std::string glintorResourceDir() { return GLINTOR_RESOURCE_DIR; }

std::string glintorBinary() { return GLINTOR_BINARY; }

std::string cmakeProgram() { return GLINTOR_CMAKE; }

std::string buildDirectory() { return GLINTOR_BUILD_DIR; }
