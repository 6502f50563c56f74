// ImageDecoder's PNG backend on libpng.

// STD
#include <cstdio>
#include <cstring>
#include <vector>

// libpng
#include <png.h>

// Platform
#include "platform/ImageCodecs.h"
#include "platform/Log.h"

namespace platform {

namespace {

/// Where libpng reads the file from; a read past the end is an error, not a short row.
struct PNGSource {
    const uint8_t* data;
    size_t length;
    size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PNGSource*>(png_get_io_ptr(png));
    if (count > source->length - source->offset) png_error(png, "file ends early");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

[[noreturn]] void pngFail(png_structp png, png_const_charp message) {
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), 128, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

// The row-by-row reader rather than libpng's simplified one: the simplified reader takes
// 16-bit files without a gAMA chunk as linear light (too bright once made sRGB) and garbles
// interlaced 16-bit ones. Stored values are kept as they are, with no gamma conversion, as
// every other decoder of these files and the textures made from them expect.
std::optional<Image> decodePNG(const uint8_t* data, size_t length, uint32_t maxDimension, const std::string& name) {
    char message[128] = "unknown error";
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, pngFail, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        logLine("ImageDecoder: cannot decode PNG '%s': out of memory", name.c_str());
        return std::nullopt;
    }
    PNGSource source{data, length, 0};
    // Objects with destructors stay outside the setjmp region; rows are written into these.
    Image image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        logLine("ImageDecoder: cannot decode PNG '%s': %s", name.c_str(), message);
        return std::nullopt;
    }
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    if (!imageSizeAllowed(image.width, image.height, maxDimension)) {
        logLine("ImageDecoder: PNG '%s' is %ux%u, limit %u", name.c_str(), image.width, image.height, maxDimension);
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    const int colorType = png_get_color_type(png, info);
    // Palette with tRNS, grey with tRNS and alpha colour types all have an alpha channel.
    image.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (!image.hasAlpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.pixels.resize(size_t(image.width) * image.height * 4);
    rows.resize(image.height);
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = image.pixels.data() + y * image.width * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace platform
