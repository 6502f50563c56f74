// PVR textures (version 2 and 3 headers, every level into GL), plain and in the
// gzip and ".vxz" containers the loader unwraps by name.

// STD
#include <vector>

// zlib
#include <zlib.h>

// Vexel
#include "engine/graphics/VXTexturePVR.h"
#include "engine/base/VXAutoreleasePool.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

/// data as one zlib (or, with gzip, gzip) stream.
std::vector<uint8_t> deflated(const uint8_t* data, size_t size, bool gzip) {
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, uLong(size)) + 32);
    stream.next_in = const_cast<uint8_t*>(data);
    stream.avail_in = uInt(size);
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

void load(const std::string& name, const std::vector<uint8_t>& bytes) {
    VXAutoreleasePool pool;
    // The loader takes a full path, as the texture cache hands it one.
    (void)VXTexturePVR::pvrTextureWithContentsOfFile(fuzzWriteFile(name, bytes.data(), bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    if (!fuzzMakeGLCurrent()) return 0;
    load("input.pvr", std::vector<uint8_t>(data, data + size));
    load("input.pvr.gz", deflated(data, size, true));
    std::vector<uint8_t> container = {'V', 'X', 'Z', '!', 0, 0, 0, 0, 0, 0, 0, 0,
                                      uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
    const std::vector<uint8_t> stream = deflated(data, size, false);
    container.insert(container.end(), stream.begin(), stream.end());
    load("input.pvr.vxz", container);
    return 0;
}
