/*
 * Checks that RGBA sizes agree with a pixel buffer for the encoder backends and writes encodePNG's
 * bytes to a file. An empty encoding, a failed open, a short write or a failed flush each answer
 * false.
 */
#include "platform/ImageEncoder.h"

// STD
#include <cstdio>
#include <memory>

// Platform
#include "platform/ImageCodecs.h"
#include "platform/Log.h"

namespace platform {

bool encoderSizesMatch(int width, int height, std::span<const uint8_t> rgba, const char* kind) {
    // The sizes are multiplied in size_t, so large ints do not overflow int; e.g. 2 × 3 needs
    // exactly 24 bytes.
    if (width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4) return true;
    logLine("ImageEncoder: %s of %dx%d does not match %zu bytes", kind, width, height, rgba.size());
    return false;
}

bool writePNG(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
    const std::vector<uint8_t> bytes = encodePNG(width, height, rgba);
    // encodePNG has already logged why it produced nothing.
    if (bytes.empty()) return false;
    // The deleter closes the file on every return once it has opened.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // The flush reports a failed buffered write here, before the file is closed.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fflush(file.get()) != 0) {
        logLine("ImageEncoder: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
