#include "engine/base/vxZipUtils.h"

// STD
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

// zlib
#include <zlib.h>

// Vexel
#include "engine/base/VXFileUtils.h"

namespace {

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};
using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

/// Ends the inflater however the function leaves.
struct InflateStream {
    z_stream stream{};
    bool started = false;
    ~InflateStream() { if (started) inflateEnd(&stream); }
};

/// Owns a gzip file handle.
struct GzFile {
    gzFile file;
    ~GzFile() { if (file) gzclose(file); }
};

constexpr size_t kVXZHeaderSize = 16;

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
uint16_t bigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

/// Hands the buffer to the caller.
template <class Length>
Length release(Buffer& buffer, uint8_t** out, Length length) {
    *out = buffer.release();
    return length;
}

}  // namespace

size_t inflateMemoryWithHint(const uint8_t* data, size_t length, uint8_t** out, size_t sizeHint, size_t maxLength) {
    *out = nullptr;
    if (!data || length > UINT_MAX) return 0;
    maxLength = std::clamp<size_t>(maxLength, 1, kVXInflateLimit);
    size_t size = std::clamp<size_t>(sizeHint, 1, maxLength);
    Buffer buffer(static_cast<uint8_t*>(std::malloc(size)));
    if (!buffer) return 0;

    InflateStream inflater;
    z_stream& s = inflater.stream;
    s.next_in = const_cast<Bytef*>(data);
    s.avail_in = static_cast<uInt>(length);
    s.next_out = buffer.get();
    s.avail_out = static_cast<uInt>(size);
    // 15 + 32: accept both zlib and gzip headers.
    if (inflateInit2(&s, 15 + 32) != Z_OK) return 0;
    inflater.started = true;

    for (;;) {
        const int status = inflate(&s, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            const size_t produced = size - s.avail_out;
            inflater.started = false;
            if (inflateEnd(&s) != Z_OK) return 0;
            return release(buffer, out, produced);
        }
        // A dictionary request, a data, memory or stream error: give up.
        if (status != Z_OK && status != Z_BUF_ERROR) return 0;
        // Input used up before the stream end: the stream is truncated, growing cannot help.
        if (s.avail_in == 0 && s.avail_out != 0) return 0;
        if (s.avail_out != 0) continue;
        if (size >= maxLength) return 0;
        const size_t grown = std::min(size * 2, maxLength);
        auto* bigger = static_cast<uint8_t*>(std::realloc(buffer.get(), grown));
        if (!bigger) return 0;
        buffer.release();
        buffer.reset(bigger);
        s.next_out = bigger + size;
        s.avail_out = static_cast<uInt>(grown - size);
        size = grown;
    }
}

size_t inflateMemory(const uint8_t* data, size_t length, uint8_t** out) {
    return inflateMemoryWithHint(data, length, out, kVXInflateDefaultHint);
}

long inflateGZipFile(const std::string& path, uint8_t** out) {
    *out = nullptr;
    GzFile file{gzopen(path.c_str(), "rb")};
    if (!file.file) return -1;

    size_t chunk = 512 * 1024;
    size_t capacity = chunk;
    size_t total = 0;
    Buffer buffer(static_cast<uint8_t*>(std::malloc(capacity)));
    if (!buffer) return -1;
    for (;;) {
        const int read = gzread(file.file, buffer.get() + total, static_cast<unsigned>(chunk));
        if (read < 0) return -1;
        total += static_cast<size_t>(read);
        if (static_cast<size_t>(read) < chunk) break;
        // A full chunk: the next one is twice as large, and the buffer grows by it.
        chunk *= 2;
        if (capacity + chunk > kVXInflateLimit) return -1;
        auto* bigger = static_cast<uint8_t*>(std::realloc(buffer.get(), capacity + chunk));
        if (!bigger) return -1;
        buffer.release();
        buffer.reset(bigger);
        capacity += chunk;
    }
    // gzread answers a short read both at the end and when the stream is cut off.
    int error = Z_OK;
    gzerror(file.file, &error);
    if (error != Z_OK) return -1;
    return release(buffer, out, static_cast<long>(total));
}

long inflateVXZFile(const std::string& path, uint8_t** out) {
    *out = nullptr;
    uint8_t* raw = nullptr;
    const long fileLength = loadFileIntoMemory(path, &raw);
    if (fileLength < 0) return -1;
    Buffer file(raw);

    const uint8_t* header = file.get();
    if (static_cast<size_t>(fileLength) < kVXZHeaderSize) return -1;
    if (header[0] != 'V' || header[1] != 'X' || header[2] != 'Z' || header[3] != '!') return -1;
    if (bigEndian16(header + 4) != 0 || bigEndian16(header + 6) >= 3) return -1;
    const uint32_t expected = bigEndian32(header + 12);
    if (expected == 0 || expected > kVXInflateLimit) return -1;

    Buffer buffer(static_cast<uint8_t*>(std::malloc(expected)));
    if (!buffer) return -1;
    uLongf produced = expected;
    const int status = uncompress(buffer.get(), &produced, header + kVXZHeaderSize,
                                  static_cast<uLong>(fileLength) - kVXZHeaderSize);
    // A stream shorter than the header says would leave the tail uninitialised.
    if (status != Z_OK || produced != expected) return -1;
    return release(buffer, out, static_cast<long>(expected));
}
