// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdlib>
#include <string>

// Vexel
#include "engine/base/vxBase64.h"

namespace {

struct Decoded {
    int status;
    std::string bytes;
};

// Sizes the buffer with base64DecodedCapacity, then trims it to the length reported. bytes
// therefore holds only what was decoded, even when the status is an error.
Decoded decodeInto(const std::string& text) {
    std::string out(base64DecodedCapacity(text.size()), '\0');
    size_t length = 0;
    const int status = base64DecodeInto(text.data(), text.size(), reinterpret_cast<uint8_t*>(out.data()), out.size(), &length);
    out.resize(length);
    return {status, out};
}

TEST(vxBase64Test, DecodesTable) {
    const struct {
        const char* text;
        int status;
        const char* bytes;
    } cases[] = {
        {"", 0, ""},
        {"SGVsbG8=", 0, "Hello"},
        // Without its "=", the incomplete last group is dropped.
        {"SGVsbG8", 0, "Hel"},
        {"SGVsbA==", 0, "Hell"},
        {"SGVs", 0, "Hel"},
        // A group of one character before "=" lacks bits: an error with what came before.
        {"SGVsb===", 1, "Hel"},
        // Characters outside the alphabet are skipped.
        {"SG Vs\r\nbG8=", 0, "Hello"},
        // Text after "=" is not read.
        {"SGVsbA==SGVs", 0, "Hell"},
        {"////", 0, "\xff\xff\xff"},
    };
    // Each case checks the status and the bytes separately, because an error still reports the
    // bytes decoded before it.
    for (const auto& c : cases) {
        const Decoded decoded = decodeInto(c.text);
        EXPECT_EQ(decoded.status, c.status) << c.text;
        EXPECT_EQ(decoded.bytes, c.bytes) << c.text;
    }
}

TEST(vxBase64Test, LineBreaksEvery76CharactersAreIgnored) {
    std::string plain;
    // The cast wraps i * 7 modulo 256, so the bytes cover many values. 300 is a multiple of 3, so
    // the encoder below never reads past the end and needs no padding.
    for (int i = 0; i < 300; ++i) plain += static_cast<char>(i * 7);
    // Encode with the same alphabet, breaking lines as mail and plist writers do.
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (size_t i = 0; i < plain.size(); i += 3) {
        // Packs three bytes big-endian into 24 bits. Each of the four 6-bit pieces, taken from
        // shift 18 down to 0, picks one alphabet character.
        uint32_t group = uint32_t(uint8_t(plain[i])) << 16 | uint32_t(uint8_t(plain[i + 1])) << 8 | uint8_t(plain[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) encoded += alphabet[(group >> shift) & 63];
    }
    std::string wrapped;
    // 300 bytes encode to 400 characters. Lines of 76 give five full lines and one of 20, each
    // ending in a newline.
    for (size_t i = 0; i < encoded.size(); i += 76) wrapped += encoded.substr(i, 76) + "\n";
    EXPECT_EQ(decodeInto(wrapped).bytes, plain);
    // The unwrapped text must decode to the same bytes, so the newlines change nothing.
    EXPECT_EQ(decodeInto(encoded).bytes, plain);
}

TEST(vxBase64Test, WritesStayInsideTheGivenBuffer) {
    uint8_t out[4] = {0, 0, 0, 0xAA};
    size_t length = 0;
    // Five decoded bytes do not fit the three-byte limit. The call answers status 1 with length 3,
    // and the 0xAA in out[3] shows nothing was written past the limit.
    EXPECT_EQ(base64DecodeInto("SGVsbG8=", 8, out, 3, &length), 1);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(out[3], 0xAA);
}

TEST(vxBase64Test, CapacityCoversEveryText) {
    for (size_t length = 0; length < 64; ++length) {
        // Strings of 'A' of every length up to 63 include last groups of one, two and three
        // characters, and each must decode with status 0. The capacity must exceed the full groups
        // by at least one byte; for length 7 that is 7 / 4 * 3 + 1 = 4.
        const std::string text(length, 'A');
        EXPECT_EQ(decodeInto(text).status, 0) << length;
        EXPECT_GE(base64DecodedCapacity(length), length / 4 * 3 + 1) << length;
    }
}

TEST(vxBase64Test, AllocatingDecodeHandsOverTheBuffer) {
    uint8_t* out = nullptr;
    ASSERT_EQ(base64Decode("SGVsbG8=", 8, &out), 5u);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), "Hello");
    std::free(out);

    testing::internal::CaptureStderr();
    // On failure the allocating form answers 0 and leaves out null. It prints two messages to
    // stderr, which are captured so both can be checked.
    EXPECT_EQ(base64Decode("SGVsb===", 8, &out), 0u);
    EXPECT_EQ(out, nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("base64Decode: encoding incomplete: at least 2 bits missing"), std::string::npos);
    EXPECT_NE(printed.find("Base64Utils: error decoding"), std::string::npos);
}

}  // namespace
