#pragma once
// Our own stand-in for the platform image decoder and bitmap contexts: PNG (libpng,
// platform/png/) and JPEG (libjpeg-turbo, platform/jpeg/) files become 8-bit RGBA
// pixels, top row first, with straight alpha. Sizes are read from the file header and
// checked against a limit before any pixel buffer is allocated, so a hostile header
// cannot drive allocation.

// STD
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The platform's alpha-information numbering of a decoded image.
enum class ImageAlphaInfo : int {
    None = 0,
    PremultipliedLast = 1,
    PremultipliedFirst = 2,
    Last = 3,
    First = 4,
    NoneSkipLast = 5,
    NoneSkipFirst = 6,
    Only = 7,
};

/// A decoded picture (the engine's CGImage).
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    /// Straight RGBA, 4 × width bytes a row, top row first; alpha 255 where the file has none.
    std::vector<uint8_t> pixels;
    bool hasAlpha = false;
    /// False for an alpha-only mask (no colour space); decoded files always have one.
    bool hasColorSpace = true;

    /// Last for pictures with alpha, NoneSkipLast otherwise, Only for masks.
    ImageAlphaInfo alphaInfo() const;
};

/// The engine's name for the decoded-image handle.
using CGImage = Image;

/// Decodes a PNG or JPEG file (chosen by its signature). nullopt (and one log line)
/// when the file cannot be read or decoded, or either side exceeds maxDimension.
std::optional<Image> decodeImageFile(const std::string& path, uint32_t maxDimension);
/// As decodeImageFile from bytes in memory; name only labels the log line.
std::optional<Image> decodeImageData(const uint8_t* data, size_t length, uint32_t maxDimension, const std::string& name);

/// Layout of the bitmap an image is drawn into.
enum class BitmapLayout {
    RGBAPremultiplied,  ///< 4 bytes a pixel, colour multiplied by alpha
    RGBANoAlpha,        ///< 4 bytes a pixel, alpha byte 255 (skip last)
    AlphaOnly,          ///< 1 byte a pixel, the alpha channel
};

/// Draws image into a zero-filled bitmap of bitmapWidth × bitmapHeight pixels (bitmapWidth ≥
/// image width, bitmapHeight ≥ image height), the picture in its first image-height rows.
/// Answers the bitmap (bytes per pixel × bitmapWidth a row).
std::vector<uint8_t> drawImageIntoBitmap(const Image& image, size_t bitmapWidth, size_t bitmapHeight, BitmapLayout layout);

}  // namespace platform
