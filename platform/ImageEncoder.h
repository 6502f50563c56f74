#pragma once
// PNG encoding of RGBA pixels, for screenshots. Decoding is ImageDecoder's.

// STD
#include <cstdint>
#include <span>
#include <string>

namespace platform {

/// Writes width × height RGBA8 pixels, rows top first, as a PNG file; false (and one log line) on failure.
bool writePNG(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace platform
