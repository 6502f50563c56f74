#pragma once
// Header-only encoders the tests make embedded data with: base64 text and zlib or gzip
// streams. Test programs that include it link zlib (tests/CMakeLists.txt, `…_uses`).

// STD
#include <cstdint>
#include <string>
#include <vector>

// zlib
#include <zlib.h>

namespace test_encoding {

/// Base64 text of bytes (standard alphabet, "=" padding).
inline std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? alphabet[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

/// Compressed bytes: windowBits 15 makes a zlib stream, 31 a gzip one.
inline std::vector<uint8_t> deflated(const std::vector<uint8_t>& plain, int windowBits = 15) {
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&s, uLong(plain.size())));
    s.next_in = const_cast<Bytef*>(plain.data());
    s.avail_in = uInt(plain.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

}  // namespace test_encoding
