#include "platform/ImageEncoder.h"

// STD
#include <cstdio>
#include <memory>

// libpng
#include <png.h>

// Platform
#include "platform/Log.h"

namespace platform {

bool writePNG(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        logLine("ImageEncoder: %dx%d does not match %zu bytes for '%s'", width, height, rgba.size(), path.c_str());
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        logLine("ImageEncoder: cannot open '%s' for writing", path.c_str());
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_stdio(&image, file.get(), 0, rgba.data(), width * 4, nullptr)) {
        logLine("ImageEncoder: cannot write '%s': %s", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    if (std::fflush(file.get()) != 0) {
        logLine("ImageEncoder: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
