#pragma once
// Strings as libplist can write them. Its binary writer turns any string that is not
// ASCII into UTF-16 and stops at the first byte that is not well-formed UTF-8, leaving a
// list that cannot be read back; its readers keep whatever bytes a list holds (a Latin-1
// "é" in an ASCII string, say). So every string and key is made well-formed on the way in
// and on the way out, and what was read writes back as it reads.

// STD
#include <string>
#include <string_view>

namespace platform::plist {

/// Whether text is well-formed UTF-8: no stray continuation bytes, overlong forms,
/// surrogates or code points past U+10FFFF.
bool isUtf8(std::string_view text);
/// text as well-formed UTF-8: its well-formed sequences as they are, and every other byte
/// read as the Latin-1 character of that value (0xE9 → "é", 0xFF → "ÿ").
std::string asUtf8(std::string_view text);
/// The size of asUtf8(text), without making it: text.size() exactly when text is UTF-8.
size_t asUtf8Size(std::string_view text);
/// text for a log line: its well-formed sequences as they are, every other byte and every
/// control character as \xNN, cut short (with "...") past 64 bytes of text.
std::string printable(std::string_view text);

}  // namespace platform::plist
