// Inflating zlib and gzip memory, gzip files and ".vxz" containers.

// STD
#include <cstdlib>

// Vexel
#include "engine/base/vxZipUtils.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    uint8_t* out = nullptr;
    // A small cap keeps a decompression bomb from slowing the run; the cap logic is the same.
    (void)inflateMemoryWithHint(data, size, &out, 16, 1 << 20);
    std::free(out);
    out = nullptr;
    (void)inflateGZipFile(fuzzWriteFile("input.gz", data, size), &out);
    std::free(out);
    out = nullptr;
    (void)inflateVXZFile(fuzzWriteFile("input.vxz", data, size), &out);
    std::free(out);
    return 0;
}
