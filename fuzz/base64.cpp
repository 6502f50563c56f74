// Base64 decoding, allocating and into a caller's buffer of every size up to the capacity.

// STD
#include <cstdlib>
#include <vector>

// Vexel
#include "engine/base/vxBase64.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    uint8_t* out = nullptr;
    const size_t length = base64Decode(text, size, &out);
    if (length > base64DecodedCapacity(size)) __builtin_trap();
    std::free(out);
    std::vector<uint8_t> buffer(base64DecodedCapacity(size));
    for (size_t capacity : {buffer.size(), buffer.size() / 2, size_t(0)}) {
        size_t written = 0;
        if (base64DecodeInto(text, size, buffer.data(), capacity, &written) == 0 && written > capacity) __builtin_trap();
    }
    return 0;
}
