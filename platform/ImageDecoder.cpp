/*
 * Turns PNG or JPEG bytes into a decoded Image by testing their leading signature and handing them
 * to the matching codec backend. Whole files are read into memory first and then take the same
 * path. It also copies a decoded image's straight RGBA into a zero-filled bitmap of another
 * layout, clipping or padding as the sizes require. The size check that the backends share lives
 * here too.
 */
#include "platform/ImageDecoder.h"

// STD
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// Platform
#include "platform/ImageCodecs.h"
#include "platform/Log.h"

namespace platform {

namespace {

const uint8_t kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

// Zero on either side is refused, as is any side past maxDimension; e.g. with maxDimension 4096,
// 4096 × 1 passes and 4097 × 1 does not.
bool imageSizeAllowed(uint32_t width, uint32_t height, uint32_t maxDimension) {
    return width > 0 && height > 0 && width <= maxDimension && height <= maxDimension;
}

ImageAlphaInfo Image::alphaInfo() const {
    // A mask answers Only whatever hasAlpha says.
    if (!hasColorSpace) return ImageAlphaInfo::Only;
    return hasAlpha ? ImageAlphaInfo::Last : ImageAlphaInfo::NoneSkipLast;
}

std::optional<Image> decodeImageData(const uint8_t* data, size_t length, uint32_t maxDimension, const std::string& name) {
    // The length is checked before memcmp, so input shorter than the 8-byte signature is never
    // read past its end.
    if (data && length >= sizeof kPNGSignature && std::memcmp(data, kPNGSignature, sizeof kPNGSignature) == 0)
        return decodePNG(data, length, maxDimension, name);
    // JPEG is recognised by its start-of-image marker FF D8 followed by the FF that opens the next
    // marker.
    if (data && length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return decodeJPEG(data, length, maxDimension, name);
    // Null data and input too short for either signature end here as well.
    logLine("ImageDecoder: '%s' is neither PNG nor JPEG", name.c_str());
    return std::nullopt;
}

std::optional<Image> decodeImageFile(const std::string& path, uint32_t maxDimension) {
    // A directory or fifo opens too, and then throws or blocks on the first read: only
    // plain files are images.
    std::error_code error;
    std::ifstream file;
    // When the check fails or errors, the stream stays unopened, and the single log line below
    // covers both cases.
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        logLine("ImageDecoder: cannot open '%s'", path.c_str());
        return std::nullopt;
    }
    // Reads the whole file; the extra parentheses keep the declaration from parsing as a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decodeImageData(bytes.data(), bytes.size(), maxDimension, path);
}

std::vector<uint8_t> drawImageIntoBitmap(const Image& image, size_t bitmapWidth, size_t bitmapHeight, BitmapLayout layout) {
    const size_t bytesPerPixel = layout == BitmapLayout::AlphaOnly ? 1 : 4;
    // The zero fill leaves every pixel outside the image as zero bytes, including the alpha.
    std::vector<uint8_t> bitmap(bitmapWidth * bitmapHeight * bytesPerPixel, 0);
    // Taking the minimum clips an image larger than the bitmap at its right and bottom instead of
    // overrunning the buffer.
    const size_t rows = std::min<size_t>(image.height, bitmapHeight);
    const size_t columns = std::min<size_t>(image.width, bitmapWidth);
    for (size_t y = 0; y < rows; ++y) {
        // The source stride is always 4 × image width, while the destination stride is bitmapWidth
        // × bytesPerPixel.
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
