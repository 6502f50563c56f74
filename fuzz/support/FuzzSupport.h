#pragma once
// What the fuzz targets share: a private scratch directory that is also the resource
// root and the documents and settings directory, the input written there as a file for
// loaders that only take names, and a GL ES context for loaders that make textures.

// STD
#include <cstddef>
#include <cstdint>
#include <string>

/// Sets up the process once (scratch directory, resource root, quiet log); call first.
void fuzzSetUp();
/// The scratch directory (an absolute path).
const std::string& fuzzDirectory();
/// Writes the input to name below the scratch directory; answers the absolute path.
std::string fuzzWriteFile(const std::string& name, const uint8_t* data, size_t size);
/// Makes a hidden window's GL ES context current (once); false when there is none.
bool fuzzMakeGLCurrent();
