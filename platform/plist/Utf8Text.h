#pragma once
// Text as lists hold it: always well-formed UTF-8 in our tree, whatever bytes a binary
// list's ASCII string holds (a Latin-1 "é", say), so that what was read writes back as it reads.

// STD
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::plist {

/// Whether text is all ASCII. Inline, eight bytes at a time with no branch a byte: most text is
/// ASCII, and each key and string is tested as it is read and on every write.
inline bool isAscii(std::string_view text) {
    uint64_t any = 0;
    size_t i = 0;
    for (uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        any |= word;
    }
    for (; i < text.size(); ++i) any |= static_cast<uint8_t>(text[i]);
    return (any & 0x8080808080808080) == 0;
}
/// Whether text is well-formed UTF-8: no stray continuation bytes, overlong forms,
/// surrogates or code points past U+10FFFF.
bool isUtf8(std::string_view text);
/// text as well-formed UTF-8: its well-formed sequences as they are, and every other byte
/// read as the Latin-1 character of that value (0xE9 → "é", 0xFF → "ÿ").
std::string asUtf8(std::string_view text);
/// The size of asUtf8(text): text's own, and one more for each byte read as Latin-1.
size_t asUtf8Size(std::string_view text);
/// asUtf8(text), whose size, asUtf8Size(text), is given: made in a block of just that size.
std::string asUtf8(std::string_view text, size_t size);
/// The code point that text starts with, which it drops: that of its first well-formed
/// sequence, or its first byte read as Latin-1 (as asUtf8 reads it).
uint32_t takeCodePoint(std::string_view& text);
/// Writes the UTF-8 form of a code point (at most U+10FFFF, no surrogate) at out, which has room
/// for it; where it ends. Inline: a UTF-16 string is read a character at a time.
inline char* putUtf8(char* out, uint32_t code) {
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | code >> 6);
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | code >> 12);
        *out++ = char(0x80 | (code >> 6 & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | code >> 18);
        *out++ = char(0x80 | (code >> 12 & 0x3F));
        *out++ = char(0x80 | (code >> 6 & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
    return out;
}
/// text for a log line: its well-formed sequences as they are, every other byte and every
/// control character as \xNN, cut short (with "...") past 64 bytes of text.
std::string printable(std::string_view text);

}  // namespace platform::plist
