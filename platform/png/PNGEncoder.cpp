// ImageEncoder's PNG backend on libpng's simplified writer.

// libpng
#include <png.h>

// Platform
#include "platform/ImageCodecs.h"
#include "platform/ImageEncoder.h"
#include "platform/Log.h"

namespace platform {

// Returns the PNG bytes of width × height RGBA pixels, with rows packed at width * 4 bytes, or an
// empty vector when the sizes disagree or libpng fails.
std::vector<uint8_t> encodePNG(int width, int height, std::span<const uint8_t> rgba) {
    if (!encoderSizesMatch(width, height, rgba, "PNG")) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    // Four 8-bit channels in R, G, B, A order, which matches the row stride of width * 4 passed to
    // both writes.
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), width * 4, nullptr)) {
        std::vector<uint8_t> bytes(length);
        if (png_image_write_to_memory(&image, bytes.data(), &length, 0, rgba.data(), width * 4, nullptr)) {
            // Keeps only the length that the writing call reports.
            bytes.resize(length);
            return bytes;
        }
    }
    // The image's message holds libpng's reason for whichever call failed, so it is logged before
    // png_image_free releases the image's state.
    logLine("ImageEncoder: cannot encode PNG: %s", image.message);
    png_image_free(&image);
    return {};
}

}  // namespace platform
