#pragma once
// The codec backends behind ImageDecoder.h and ImageEncoder.h (libpng in platform/png/,
// libjpeg in platform/jpeg/), and the checks they share.

// STD
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Platform
#include "platform/ImageDecoder.h"

namespace platform {

/// Decodes PNG bytes; nullopt (and one log line naming name) when they cannot be decoded
/// or a side exceeds maxDimension.
std::optional<Image> decodePNG(const uint8_t* data, size_t length, uint32_t maxDimension, const std::string& name);
/// As decodePNG for JPEG bytes.
std::optional<Image> decodeJPEG(const uint8_t* data, size_t length, uint32_t maxDimension, const std::string& name);

/// Whether a decoder may allocate width × height pixels: neither side 0 nor above maxDimension.
bool imageSizeAllowed(uint32_t width, uint32_t height, uint32_t maxDimension);
/// Whether rgba holds width × height pixels for an encoder of kind ("PNG"); one log line when not.
bool encoderSizesMatch(int width, int height, std::span<const uint8_t> rgba, const char* kind);

}  // namespace platform
