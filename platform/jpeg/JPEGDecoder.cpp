// ImageDecoder's JPEG backend on libjpeg(-turbo).

// STD
#include <cstdio>  // jpeglib.h needs FILE
#include <vector>

// libjpeg
#include <jpeglib.h>

// Platform
#include "platform/ImageCodecs.h"
#include "platform/Log.h"
#include "platform/jpeg/JPEGError.h"

namespace platform {

using jpeg::JPEGError;
using jpeg::jpegFail;

std::optional<Image> decodeJPEG(const uint8_t* data, size_t length, uint32_t maxDimension, const std::string& name) {
    jpeg_decompress_struct info;
    JPEGError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    // Objects with destructors stay outside the setjmp region; rows are written into this.
    Image image;
    // Every libjpeg error goes to jpegFail, set above. When control returns here with a nonzero
    // value, the decompressor is destroyed and nothing is returned.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        logLine("ImageDecoder: cannot decode JPEG '%s'", name.c_str());
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    // Checked from the header alone, before any pixel memory is allocated.
    if (!imageSizeAllowed(info.image_width, info.image_height, maxDimension)) {
        logLine("ImageDecoder: JPEG '%s' is %ux%u, limit %u", name.c_str(), info.image_width, info.image_height,
                maxDimension);
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    // JCS_EXT_RGBA is a libjpeg-turbo colour space that gives four bytes per pixel with alpha at
    // 255, matching the 4-byte rows below.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    image.width = info.output_width;
    image.height = info.output_height;
    // The size_t arithmetic keeps width*height*4 from wrapping at 32 bits: 40000x40000 needs 6.4e9
    // bytes.
    image.pixels.resize(size_t(image.width) * image.height * 4);
    while (info.output_scanline < info.output_height) {
        // output_scanline advances by each row read, so every call fills the next row of the
        // buffer and the loop stops after output_height rows.
        JSAMPROW row = image.pixels.data() + size_t(info.output_scanline) * image.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

}  // namespace platform
