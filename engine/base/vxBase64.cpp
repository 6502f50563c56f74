/*
 * Decodes Base64 through a 256-entry table built at compile time, which maps each alphabet
 * character to its 6-bit value and every other byte to kSkip. Characters are packed four at a time
 * into 24 bits and emitted as three bytes; a padded tail of two or three characters yields one or
 * two bytes.
 */
#include "engine/base/vxBase64.h"

// STD
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kSkip = -1;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& value : table) value = kSkip;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

// For example, 8 characters give 6 + 0 + 1 = 7, and 6 characters give 3 + 1 + 1 = 5.
size_t base64DecodedCapacity(size_t textLength) {
    // Integer arithmetic: every four characters give at most three bytes, plus one spare.
    return textLength / 4 * 3 + (textLength % 4) * 3 / 4 + 1;
}

int base64DecodeInto(const char* text, size_t textLength, uint8_t* out, size_t outCapacity, size_t* outLength) {
    size_t written = 0;
    uint32_t bits = 0;  // the current group, 6 bits per character
    int count = 0;      // characters in the current group
    bool padded = false;
    bool overflow = false;
    // A write past outCapacity is dropped but flagged, so the loop still runs to the end and the
    // call answers 1.
    auto emit = [&](uint8_t byte) {
        if (written < outCapacity) out[written++] = byte;
        else overflow = true;
    };
    for (size_t i = 0; i < textLength; ++i) {
        const char c = text[i];
        // The first "=" ends decoding; anything after it is ignored.
        if (c == '=') { padded = true; break; }
        const int8_t value = kDecode[static_cast<uint8_t>(c)];
        if (value == kSkip) continue;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        if (++count == 4) {
            emit(static_cast<uint8_t>(bits >> 16));
            emit(static_cast<uint8_t>(bits >> 8));
            emit(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    int result = 0;
    if (padded) {
        switch (count) {
        case 1:
            std::fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
            result = 1;
            break;
        case 2:
            // Two characters hold 12 bits, and the top 8 are the byte: values 16 and 16 give 1040,
            // and 1040 >> 4 = 65.
            emit(static_cast<uint8_t>(bits >> 4));
            break;
        case 3:
            emit(static_cast<uint8_t>(bits >> 10));
            emit(static_cast<uint8_t>(bits >> 2));
            break;
        default:
            break;
        }
    }
    *outLength = written;
    return overflow ? 1 : result;
}

size_t base64Decode(const char* text, size_t textLength, uint8_t** out) {
    *out = nullptr;
    const size_t capacity = base64DecodedCapacity(textLength);
    auto* buffer = static_cast<uint8_t*>(std::malloc(capacity));
    if (!buffer) return 0;
    size_t length = 0;
    if (base64DecodeInto(text, textLength, buffer, capacity, &length) != 0) {
        std::fprintf(stderr, "Base64Utils: error decoding\n");
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    // An empty text still succeeds, with a one-byte buffer in *out that the caller must free.
    return length;
}
