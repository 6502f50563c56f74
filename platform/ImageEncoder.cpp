#include "platform/ImageEncoder.h"

// STD
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>

// libpng, libjpeg
#include <jpeglib.h>
#include <png.h>

// Platform
#include "platform/Log.h"

namespace platform {

namespace {

bool sizesMatch(int width, int height, std::span<const uint8_t> rgba, const char* kind) {
    if (width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4) return true;
    logLine("ImageEncoder: %s of %dx%d does not match %zu bytes", kind, width, height, rgba.size());
    return false;
}

struct JPEGError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JPEGError*>(info->err)->jump, 1); }

/// Frees what jpeg_mem_dest allocated, whichever way the encoding ends.
struct JPEGBuffer {
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    ~JPEGBuffer() { std::free(bytes); }
};

}  // namespace

std::vector<uint8_t> encodePNG(int width, int height, std::span<const uint8_t> rgba) {
    if (!sizesMatch(width, height, rgba, "PNG")) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), width * 4, nullptr)) {
        std::vector<uint8_t> bytes(length);
        if (png_image_write_to_memory(&image, bytes.data(), &length, 0, rgba.data(), width * 4, nullptr)) {
            bytes.resize(length);
            return bytes;
        }
    }
    logLine("ImageEncoder: cannot encode PNG: %s", image.message);
    png_image_free(&image);
    return {};
}

std::vector<uint8_t> encodeJPEG(int width, int height, std::span<const uint8_t> rgba, double quality) {
    if (!sizesMatch(width, height, rgba, "JPEG")) return {};
    // One row over black, reused for every row; made before the setjmp region.
    std::vector<uint8_t> row(size_t(width) * 3);
    JPEGBuffer buffer;
    jpeg_compress_struct info;
    JPEGError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        logLine("ImageEncoder: cannot encode JPEG of %dx%d", width, height);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer.bytes, &buffer.length);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint8_t* source = rgba.data() + size_t(info.next_scanline) * size_t(width) * 4;
        for (size_t x = 0; x < size_t(width); ++x) {
            const unsigned alpha = source[x * 4 + 3];
            for (size_t c = 0; c < 3; ++c) row[x * 3 + c] = uint8_t((source[x * 4 + c] * alpha + 127) / 255);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::vector<uint8_t>(buffer.bytes, buffer.bytes + buffer.length);
}

bool writePNG(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
    const std::vector<uint8_t> bytes = encodePNG(width, height, rgba);
    if (bytes.empty()) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fflush(file.get()) != 0) {
        logLine("ImageEncoder: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
