// ImageEncoder's JPEG backend on libjpeg(-turbo).

// STD
#include <algorithm>
#include <cmath>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <vector>

// libjpeg
#include <jpeglib.h>

// Platform
#include "platform/ImageCodecs.h"
#include "platform/ImageEncoder.h"
#include "platform/Log.h"
#include "platform/jpeg/JPEGError.h"

namespace platform {

using jpeg::JPEGError;
using jpeg::jpegFail;

namespace {

/// Frees what jpeg_mem_dest allocated, whichever way the encoding ends.
struct JPEGBuffer {
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    ~JPEGBuffer() { std::free(bytes); }
};

}  // namespace

std::vector<uint8_t> encodeJPEG(int width, int height, std::span<const uint8_t> rgba, double quality) {
    // Sizes that don't match answer an empty vector, the same result as a failed encoding.
    if (!encoderSizesMatch(width, height, rgba, "JPEG")) return {};
    // One row over black, reused for every row; made before the setjmp region.
    std::vector<uint8_t> row(size_t(width) * 3);
    JPEGBuffer buffer;
    jpeg_compress_struct info;
    JPEGError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    // Every libjpeg error goes to jpegFail. When control returns here with a nonzero value, the
    // compressor is destroyed and an empty vector is returned; buffer's destructor still frees any
    // output.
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
    // Quality from 0 to 1 becomes a libjpeg quality from 0 to 100 after clamping: 0.85 gives
    // lround(85.0) = 85, and 1.7 gives 100.
    jpeg_set_quality(&info, int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint8_t* source = rgba.data() + size_t(info.next_scanline) * size_t(width) * 4;
        for (size_t x = 0; x < size_t(width); ++x) {
            const unsigned alpha = source[x * 4 + 3];
            // JPEG keeps no alpha, so each channel is multiplied by alpha with rounding. Red 200
            // at alpha 128 gives (25600 + 127) / 255 = 100, and fully transparent pixels become
            // black.
            for (size_t c = 0; c < 3; ++c) row[x * 3 + c] = uint8_t((source[x * 4 + c] * alpha + 127) / 255);
        }
        JSAMPROW rows[] = {row.data()};
        // The single row buffer is handed over one row per call and is overwritten for the next
        // row only after this call returns.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The compressed bytes are copied out here, before buffer's destructor frees them.
    return std::vector<uint8_t>(buffer.bytes, buffer.bytes + buffer.length);
}

}  // namespace platform
