#pragma once
// Base64 decoding (standard alphabet, "=" padding) of embedded data such as particle
// textures and tile-map layers. Characters outside the alphabet (line breaks, spaces)
// are skipped; an incomplete last group without "=" is dropped.

// STD
#include <cstddef>
#include <cstdint>

/// Bytes needed to decode a text of textLength characters (never less than decoded).
size_t base64DecodedCapacity(size_t textLength);
/// Decodes into out, which holds at least outCapacity bytes; *outLength = bytes written.
/// 0 ok, 1 error (a last group of one character before "=", or out too small).
int base64DecodeInto(const char* text, size_t textLength, uint8_t* out, size_t outCapacity, size_t* outLength);
/// Allocates and decodes; the caller frees *out with free. 0 and *out = nullptr on failure.
size_t base64Decode(const char* text, size_t textLength, uint8_t** out);
