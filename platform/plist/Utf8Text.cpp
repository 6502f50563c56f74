#include "platform/plist/Utf8Text.h"

// STD
#include <algorithm>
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

bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        // ASCII, most text a list holds, asks no more.
        if (static_cast<uint8_t>(text[0]) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        const size_t length = sequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string asUtf8(std::string_view text) {
    if (isUtf8(text)) return std::string(text);
    // Made at its size, measured first, so that it holds no more than that: a byte outside a
    // well-formed sequence takes two.
    size_t size = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const size_t length = sequenceLength(rest);
        size += length > 0 ? length : 2;
        rest.remove_prefix(length > 0 ? length : 1);
    }
    std::string out;
    out.reserve(size);
    while (!text.empty()) {
        size_t length = sequenceLength(text);
        if (length > 0) {
            out.append(text.substr(0, length));
        } else {
            const auto latin1 = static_cast<uint8_t>(text[0]);
            out.push_back(static_cast<char>(0xC0 | latin1 >> 6));
            out.push_back(static_cast<char>(0x80 | (latin1 & 0x3F)));
            length = 1;
        }
        text.remove_prefix(length);
    }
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
