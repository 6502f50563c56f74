// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

// zlib
#include <zlib.h>

// Vexel
#include "engine/base/vxZipUtils.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Produces the same bytes every run from a fixed seed. Each byte is one of 16 letters from 'a' to
// 'p', taken from bit 16 upward of the state.
Bytes sample(size_t length) {
    Bytes bytes(length);
    uint32_t state = 12345;
    // Repetitive enough to compress, varied enough to need many blocks.
    for (size_t i = 0; i < length; ++i) {
        state = state * 1103515245 + 12345;
        bytes[i] = static_cast<uint8_t>((state >> 16) % 16 + 'a');
    }
    return bytes;
}

/// windowBits 15 makes a zlib stream, 31 a gzip one.
Bytes deflated(const Bytes& plain, int windowBits) {
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case output size for this input, so a single deflate call with
    // Z_FINISH completes the stream.
    Bytes out(deflateBound(&s, plain.size()));
    s.next_in = const_cast<Bytef*>(plain.data());
    s.avail_in = static_cast<uInt>(plain.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    // Trims to the bytes actually written.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

struct Inflated {
    size_t length;
    Bytes bytes;
};

// Runs one inflate function with a fresh out pointer, copies what it produced and frees it. A
// length of zero must come with out left null.
template <class Function>
Inflated take(Function inflateInto) {
    uint8_t* out = nullptr;
    const auto length = inflateInto(&out);
    Inflated result{static_cast<size_t>(length), {}};
    if (length > 0) {
        EXPECT_NE(out, nullptr);
        result.bytes.assign(out, out + length);
    } else {
        EXPECT_EQ(out, nullptr);
    }
    std::free(out);
    return result;
}

// Defaults to the library's hint and limit, so a case can vary just one of them.
Inflated inflateBytes(const Bytes& data, size_t hint = kVXInflateDefaultHint, size_t maxLength = kVXInflateLimit) {
    return take([&](uint8_t** out) { return inflateMemoryWithHint(data.data(), data.size(), out, hint, maxLength); });
}

class TempDir {
public:
    // Uses one directory per process id, so separate test processes do not share files. The
    // directory and everything written in it are removed on destruction.
    TempDir() : path_(fs::temp_directory_path() / ("vxzip-" + std::to_string(::getpid()))) { fs::create_directories(path_); }
    ~TempDir() { fs::remove_all(path_); }
    std::string write(const std::string& name, const Bytes& bytes) const {
        const fs::path file = path_ / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file.string();
    }

private:
    fs::path path_;
};

TEST(vxZipUtilsTest, ZlibAndGzipStreamsInflateToTheSameBytes) {
    const Bytes plain = sample(100000);
    // 15 and 31 give the zlib and gzip framings of the same 100000 bytes, and inflateMemory must
    // accept either.
    for (int windowBits : {15, 31}) {
        const Inflated result = take([&](uint8_t** out) {
            const Bytes stream = deflated(plain, windowBits);
            return inflateMemory(stream.data(), stream.size(), out);
        });
        EXPECT_EQ(result.length, plain.size()) << windowBits;
        EXPECT_EQ(result.bytes, plain) << windowBits;
    }
}

TEST(vxZipUtilsTest, HintsAndLimits) {
    const Bytes plain = sample(40);
    const Bytes stream = deflated(plain, 15);
    const struct {
        size_t hint;
        size_t maxLength;
        size_t length;
    } cases[] = {
        {16, kVXInflateLimit, 40},  // grows 16 → 32 → 64
        {40, kVXInflateLimit, 40},  // exact fit
        {1, kVXInflateLimit, 40},
        {0, kVXInflateLimit, 40},
        {16, 40, 40},               // the last growth stops at the limit
        {16, 39, 0},                // one byte too many
        {64, 32, 0},                // a hint above the limit is cut to it
    };
    // Trace for hint 16 and limit 40: the buffer grows to 16, then 32, then would reach 64 but is
    // cut to 40, which fits exactly. With limit 39 the 40th byte has no room, so the result is 0.
    for (const auto& c : cases) {
        const Inflated result = inflateBytes(stream, c.hint, c.maxLength);
        EXPECT_EQ(result.length, c.length) << c.hint << " " << c.maxLength;
        // Bytes are checked only on success. A failure must answer 0 with out left null, which
        // take checks.
        if (c.length) EXPECT_EQ(result.bytes, plain);
    }
}

TEST(vxZipUtilsTest, BrokenStreamsFail) {
    const Bytes plain = sample(5000);
    const Bytes stream = deflated(plain, 15);
    Bytes corrupt = stream;
    // Flips bits in the middle of the compressed data.
    corrupt[corrupt.size() / 2] ^= 0x55;
    Bytes badChecksum = stream;
    // Changes the last byte, which belongs to the trailing Adler-32 checksum.
    badChecksum.back() ^= 1;
    const Bytes cases[] = {
        Bytes(stream.begin(), stream.begin() + stream.size() / 2),  // truncated mid-stream
        Bytes(stream.begin(), stream.end() - 1),                     // truncated checksum
        corrupt,
        badChecksum,
        Bytes{'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'},
        Bytes{},
    };
    for (const Bytes& data : cases) EXPECT_EQ(inflateBytes(data, 16).length, 0u) << data.size();
}

TEST(vxZipUtilsTest, GzipFiles) {
    TempDir dir;
    const Bytes plain = sample(3 * 1024 * 1024);  // past the first two chunks: 512 KiB, then +1 MiB, +2 MiB
    const Bytes gz = deflated(plain, 31);
    const Bytes small = sample(10);

    const struct {
        std::string path;
        long length;
        const Bytes* bytes;
    } cases[] = {
        {dir.write("big.gz", gz), static_cast<long>(plain.size()), &plain},
        {dir.write("small.gz", deflated(small, 31)), 10, &small},
        // gzip reading passes plain files through.
        {dir.write("plain.txt", small), 10, &small},
        {dir.write("cut.gz", Bytes(gz.begin(), gz.begin() + gz.size() / 2)), -1, nullptr},
        {(fs::temp_directory_path() / "vx-no-such-file.gz").string(), -1, nullptr},
    };
    // inflateGZipFile answers the length, or −1 on failure, as a long. The cut file and the
    // missing path both expect −1 with out left null.
    for (const auto& c : cases) {
        uint8_t* out = nullptr;
        const long length = inflateGZipFile(c.path, &out);
        EXPECT_EQ(length, c.length) << c.path;
        if (c.bytes) {
            ASSERT_NE(out, nullptr);
            EXPECT_TRUE(std::equal(c.bytes->begin(), c.bytes->end(), out)) << c.path;
        } else {
            EXPECT_EQ(out, nullptr);
        }
        std::free(out);
    }
}

// Builds a 16-byte header: four magic bytes, then type and version as big-endian 16-bit values,
// then four zero bytes, then the claimed length as a big-endian 32-bit value. A zlib stream of
// plain follows the header.
Bytes container(const Bytes& plain, std::array<uint8_t, 4> magic, uint16_t type, uint16_t version, uint32_t length) {
    Bytes file = {magic[0], magic[1], magic[2], magic[3],
                  uint8_t(type >> 8), uint8_t(type), uint8_t(version >> 8), uint8_t(version),
                  0, 0, 0, 0,
                  uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    const Bytes stream = deflated(plain, 15);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

TEST(vxZipUtilsTest, VxzContainers) {
    TempDir dir;
    const Bytes plain = sample(70000);
    const uint32_t n = static_cast<uint32_t>(plain.size());
    const std::array<uint8_t, 4> magic{'V', 'X', 'Z', '!'};
    // Type 0, version 2 and the exact length form the accepted file. The cases show version 0 is
    // accepted too, while version 3, another magic or type 1 are not.
    const Bytes good = container(plain, magic, 0, 2, n);
    const struct {
        const char* name;
        Bytes file;
        long length;
    } cases[] = {
        {"good", good, n},
        {"version0", container(plain, magic, 0, 0, n), n},
        {"version3", container(plain, magic, 0, 3, n), -1},
        {"magic", container(plain, {'V', 'X', 'Z', '?'}, 0, 2, n), -1},
        {"type1", container(plain, magic, 1, 2, n), -1},
        // The header must match the stream exactly: a longer claim would leave an uninitialised tail.
        {"longer", container(plain, magic, 0, 2, n + 1), -1},
        {"shorter", container(plain, magic, 0, 2, n - 1), -1},
        {"huge", container(plain, magic, 0, 2, 0xFFFFFFFFu), -1},
        {"header-only", Bytes(good.begin(), good.begin() + 16), -1},
        {"short", Bytes{'V', 'X', 'Z', '!', 0, 0}, -1},
    };
    // header-only is a full 16-byte header with no stream, and short stops at 6 bytes, inside the
    // header; both must fail.
    for (const auto& c : cases) {
        uint8_t* out = nullptr;
        const long length = inflateVXZFile(dir.write(c.name, c.file), &out);
        EXPECT_EQ(length, c.length) << c.name;
        // On success out must hold the plain bytes. Any failure answers −1 with out left null.
        if (length > 0) EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out)) << c.name;
        else EXPECT_EQ(out, nullptr) << c.name;
        std::free(out);
    }
    uint8_t* out = nullptr;
    // A missing file also answers −1, without allocating.
    EXPECT_EQ(inflateVXZFile((fs::temp_directory_path() / "vx-missing.vxz").string(), &out), -1);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
