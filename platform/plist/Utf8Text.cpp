#include "platform/plist/Utf8Text.h"

// STD
#include <algorithm>
#include <cassert>
#include <cstdint>

namespace platform::plist {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when it has none.
size_t sequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    // The range of the second byte narrows for the leads that could start an overlong form,
    // a surrogate or a code point past U+10FFFF.
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

bool isUtf8(std::string_view text) { return asUtf8Size(text) == text.size(); }

std::string asUtf8(std::string_view text) { return asUtf8(text, asUtf8Size(text)); }

size_t asUtf8Size(std::string_view text) {
    // Most text a list holds is ASCII, which reads as it is.
    size_t size = text.size();
    if (isAscii(text)) return size;
    while (!text.empty()) {
        if (static_cast<uint8_t>(text[0]) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        const size_t length = sequenceLength(text);
        size += length == 0;
        text.remove_prefix(std::max<size_t>(length, 1));
    }
    return size;
}

std::string asUtf8(std::string_view text, size_t size) {
    // Only a byte read as Latin-1 makes the text longer.
    if (size == text.size()) return std::string(text);
    std::string out(size, '\0');
    char* at = out.data();
    while (!text.empty()) {
        const size_t length = sequenceLength(text);
        if (length > 0) {
            at = std::copy_n(text.data(), length, at);
            text.remove_prefix(length);
        } else {
            at = putUtf8(at, static_cast<uint8_t>(text[0]));
            text.remove_prefix(1);
        }
    }
    assert(at == out.data() + out.size());
    return out;
}

uint32_t takeCodePoint(std::string_view& text) {
    const size_t length = sequenceLength(text);
    const auto lead = static_cast<uint8_t>(text[0]);
    if (length <= 1) {
        text.remove_prefix(1);
        return lead;
    }
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) code = code << 6 | (static_cast<uint8_t>(text[i]) & 0x3F);
    text.remove_prefix(length);
    return code;
}

std::string printable(std::string_view text) {
    constexpr size_t kShown = 64;
    std::string out;
    const std::string_view shown = text.substr(0, kShown);
    for (std::string_view rest = shown; !rest.empty();) {
        const size_t length = sequenceLength(rest);
        const auto byte = static_cast<uint8_t>(rest[0]);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            constexpr char kDigits[] = "0123456789abcdef";
            out += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
            rest.remove_prefix(1);
        } else {
            out.append(rest.substr(0, length));
            rest.remove_prefix(length);
        }
    }
    if (text.size() > kShown) out += "...";
    return out;
}

}  // namespace platform::plist
