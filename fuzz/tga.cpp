// The TGA reader on hostile images held in memory: the first and last byte of the pixels
// it reports are read back (the sanitizer knows the allocation's extent).

// STD
#include <cstdint>
#include <cstdlib>

// Vexel
#include "engine/tilemaps/vxTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sImageTGA* image = tgaLoadBuffer(data, size);
    if (image && image->status == TGAStatus::Ok) {
        const size_t bytes = size_t(image->width) * size_t(image->height) * (image->pixelDepth / 8u);
        volatile uint8_t edge = image->imageData[0];
        edge = image->imageData[bytes - 1];
        (void)edge;
    }
    tgaFreeImage(image);
    return 0;
}
