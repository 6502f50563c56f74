#pragma once
// Inflating zlib and gzip data in memory, whole gzip files and the engine's ".vxz"
// container (16-byte big-endian header "VXZ!", type 0, version < 3, 4 reserved bytes,
// uncompressed length; then one zlib stream). Every function allocates its output,
// hands it to the caller (release with free) and reports failure by its result.
//
// Sizes come from the files themselves, so every output is capped: nothing inflates
// past vxInflateLimit() bytes, and a stream that ends early or a container whose
// stream does not inflate to exactly its header's length fails.

// STD
#include <cstddef>
#include <cstdint>
#include <string>

/// The default size hint of inflateMemory.
inline constexpr size_t kVXInflateDefaultHint = 256 * 1024;
/// The most bytes any of these functions produce: 256 MiB.
inline constexpr size_t kVXInflateLimit = 256u * 1024 * 1024;

/// Inflates a zlib or gzip stream (detected from its header) into *out, starting with a
/// buffer of sizeHint bytes and doubling it as needed. Answers the length; 0 and
/// *out = nullptr on any failure (corrupt or truncated stream, more than maxLength bytes).
/// Callers that know the largest sane result (a texture's bytes) pass it as maxLength.
size_t inflateMemoryWithHint(const uint8_t* data, size_t length, uint8_t** out, size_t sizeHint,
                             size_t maxLength = kVXInflateLimit);
/// inflateMemoryWithHint with a 256 KiB hint.
size_t inflateMemory(const uint8_t* data, size_t length, uint8_t** out);
/// Reads a whole gzip (or plain) file into *out; −1 and *out = nullptr on failure.
long inflateGZipFile(const std::string& path, uint8_t** out);
/// Reads a ".vxz" container into *out; −1 and *out = nullptr on failure.
long inflateVXZFile(const std::string& path, uint8_t** out);
