#pragma once
// Text as lists hold it: always well-formed UTF-8 in our tree, whatever bytes a binary
// list's ASCII string holds (a Latin-1 "é", say), so that what was read writes back as it reads.

// STD
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::plist {

/// Whether text is well-formed UTF-8: no stray continuation bytes, overlong forms,
/// surrogates or code points past U+10FFFF.
bool isUtf8(std::string_view text);
/// text as well-formed UTF-8: its well-formed sequences as they are, and every other byte
/// read as the Latin-1 character of that value (0xE9 → "é", 0xFF → "ÿ").
std::string asUtf8(std::string_view text);
/// The code point that text starts with, which it drops: that of its first well-formed
/// sequence, or its first byte read as Latin-1 (as asUtf8 reads it).
uint32_t takeCodePoint(std::string_view& text);
/// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void appendUtf8(std::string& out, uint32_t code);
/// text for a log line: its well-formed sequences as they are, every other byte and every
/// control character as \xNN, cut short (with "...") past 64 bytes of text.
std::string printable(std::string_view text);

}  // namespace platform::plist
