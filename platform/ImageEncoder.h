#pragma once
// PNG and JPEG encoding of RGBA pixels, for screenshots and saved snapshots (backends:
// platform/png/, platform/jpeg/). Decoding is ImageDecoder's. Pixels are straight
// RGBA8, rows top first.

// STD
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// PNG bytes of width × height pixels; empty (and one log line) when the sizes do not match the pixels.
std::vector<uint8_t> encodePNG(int width, int height, std::span<const uint8_t> rgba);
/// JPEG bytes at quality 0 … 1 (clamped); JPEG has no alpha, so colours are laid over black
/// (multiplied by their alpha). Empty (and one log line) when the sizes do not match the pixels.
std::vector<uint8_t> encodeJPEG(int width, int height, std::span<const uint8_t> rgba, double quality);
/// Writes width × height pixels as a PNG file; false (and one log line) on failure.
bool writePNG(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace platform
