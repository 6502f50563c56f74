// Decodes image files with the game's decoder for scripts/check-decoders: reads one path a
// line on standard input and, for the Nth, writes OUT/N.rgba (the straight RGBA pixels, top
// row first) and prints "N WIDTH HEIGHT", or prints "N -" when the decoder refuses it.
//
//   decode_images OUT < paths

// STD
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

// Platform
#include "platform/ImageDecoder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: decode_images OUT < paths\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string path;
    for (size_t index = 0; std::getline(std::cin, path); ++index) {
        // As large as any texture the game could make of it.
        const auto image = platform::decodeImageFile(path, 16384);
        if (!image) {
            std::printf("%zu -\n", index);
            continue;
        }
        std::ofstream(out + "/" + std::to_string(index) + ".rgba", std::ios::binary)
            .write(reinterpret_cast<const char*>(image->pixels.data()), std::streamsize(image->pixels.size()));
        std::printf("%zu %u %u\n", index, image->width, image->height);
    }
    return 0;
}
