#include "platform/ImageDecoder.h"

// STD
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// Third party
#include <jpeglib.h>
#include <png.h>

// Platform
#include "platform/Log.h"

namespace platform {

namespace {

const uint8_t kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool sizeAllowed(uint32_t width, uint32_t height, uint32_t maxDimension) {
    return width > 0 && height > 0 && width <= maxDimension && height <= maxDimension;
}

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
    if (!sizeAllowed(image.width, image.height, maxDimension)) {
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

struct JPEGError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JPEGError*>(info->err)->jump, 1);
}

std::optional<Image> decodeJPEG(const uint8_t* data, size_t length, uint32_t maxDimension, const std::string& name) {
    jpeg_decompress_struct info;
    JPEGError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    // Objects with destructors stay outside the setjmp region; rows are written into this.
    Image image;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        logLine("ImageDecoder: cannot decode JPEG '%s'", name.c_str());
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (!sizeAllowed(info.image_width, info.image_height, maxDimension)) {
        logLine("ImageDecoder: JPEG '%s' is %ux%u, limit %u", name.c_str(), info.image_width, info.image_height,
                maxDimension);
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    image.width = info.output_width;
    image.height = info.output_height;
    image.pixels.resize(size_t(image.width) * image.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + size_t(info.output_scanline) * image.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

}  // namespace

ImageAlphaInfo Image::alphaInfo() const {
    if (!hasColorSpace) return ImageAlphaInfo::Only;
    return hasAlpha ? ImageAlphaInfo::Last : ImageAlphaInfo::NoneSkipLast;
}

std::optional<Image> decodeImageData(const uint8_t* data, size_t length, uint32_t maxDimension, const std::string& name) {
    if (data && length >= sizeof kPNGSignature && std::memcmp(data, kPNGSignature, sizeof kPNGSignature) == 0)
        return decodePNG(data, length, maxDimension, name);
    if (data && length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return decodeJPEG(data, length, maxDimension, name);
    logLine("ImageDecoder: '%s' is neither PNG nor JPEG", name.c_str());
    return std::nullopt;
}

std::optional<Image> decodeImageFile(const std::string& path, uint32_t maxDimension) {
    // A directory or fifo opens too, and then throws or blocks on the first read: only
    // plain files are images.
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        logLine("ImageDecoder: cannot open '%s'", path.c_str());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decodeImageData(bytes.data(), bytes.size(), maxDimension, path);
}

std::vector<uint8_t> drawImageIntoBitmap(const Image& image, size_t bitmapWidth, size_t bitmapHeight, BitmapLayout layout) {
    const size_t bytesPerPixel = layout == BitmapLayout::AlphaOnly ? 1 : 4;
    std::vector<uint8_t> bitmap(bitmapWidth * bitmapHeight * bytesPerPixel, 0);
    const size_t rows = std::min<size_t>(image.height, bitmapHeight);
    const size_t columns = std::min<size_t>(image.width, bitmapWidth);
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* src = image.pixels.data() + y * image.width * 4;
        uint8_t* dst = bitmap.data() + y * bitmapWidth * bytesPerPixel;
        for (size_t x = 0; x < columns; ++x, src += 4, dst += bytesPerPixel) {
            switch (layout) {
            case BitmapLayout::AlphaOnly:
                dst[0] = src[3];
                break;
            case BitmapLayout::RGBANoAlpha:
                dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
                break;
            case BitmapLayout::RGBAPremultiplied: {
                const unsigned a = src[3];
                // Rounded a·c/255, as a bitmap context premultiplies.
                for (int c = 0; c < 3; ++c) dst[c] = uint8_t((src[c] * a + 127) / 255);
                dst[3] = uint8_t(a);
                break;
            }
            }
        }
    }
    return bitmap;
}

}  // namespace platform
