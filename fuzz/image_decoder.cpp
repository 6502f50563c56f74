// PNG and JPEG through our decoder, then drawn into each bitmap layout the engine uses.

// Platform
#include "platform/ImageDecoder.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    // The engine's texture limit; small enough to keep each run quick.
    const auto image = platform::decodeImageData(data, size, 2048, "fuzz");
    if (!image) return 0;
    if (image->pixels.size() != size_t(image->width) * image->height * 4) __builtin_trap();
    (void)image->alphaInfo();
    if (size_t(image->width) * image->height > 256 * 256) return 0;
    for (auto layout : {platform::BitmapLayout::RGBAPremultiplied, platform::BitmapLayout::RGBANoAlpha,
                        platform::BitmapLayout::AlphaOnly})
        (void)platform::drawImageIntoBitmap(*image, image->width + 1, image->height + 1, layout);
    return 0;
}
