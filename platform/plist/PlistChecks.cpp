#include "platform/plist/PlistChecks.h"

// STD
#include <cctype>
#include <cstring>
#include <string_view>

// Platform
#include "platform/plist/PlistNodes.h"

namespace platform::plist {

namespace {

uint64_t readBigEndian(const uint8_t* bytes, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

// libplist parses XML by recursion, so a list nested deep enough overflows the stack inside the
// parse, before the tree can be checked. Counts the open array and dict elements of the text
// first. Strings cannot hold a '<', so only markup is counted (comments too, which can only
// overcount).
bool xmlNestingWithin(const char* text, size_t length) {
    const char* const end = text + length;
    int depth = 0;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '<', size_t(end - at)))); ++at) {
        std::string_view tag(at + 1, size_t(end - at - 1));
        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        size_t name = tag.starts_with("array") ? 5 : tag.starts_with("dict") ? 4 : 0;
        if (name == 0 || name == tag.size()) continue;
        const char next = tag[name];
        if (next != '>' && next != '/' && !std::isspace(static_cast<unsigned char>(next))) continue;
        if (closing) {
            --depth;
            continue;
        }
        const size_t close = tag.find('>', name);
        const bool empty = close != std::string_view::npos && tag[close - 1] == '/';
        if (!empty && ++depth > kMaxDepth) return false;
    }
    return true;
}

// A binary list can declare a string or key with a NUL inside, which libplist cuts short or
// keeps whole. Answers true when a binary list has a string object with a NUL; structural
// faults are left for libplist to refuse.
bool binaryListHasNulInString(const uint8_t* bytes, size_t length) {
    constexpr size_t kHeader = 8, kTrailer = 32;
    if (length < kHeader + kTrailer || std::memcmp(bytes, "bplist00", kHeader) != 0) return false;
    const uint8_t* trailer = bytes + length - kTrailer;
    const size_t offsetSize = trailer[6];
    const uint64_t objects = readBigEndian(trailer + 8, 8);
    const uint64_t table = readBigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || objects > length || table > length ||
        objects * offsetSize > length - table)
        return false;
    for (uint64_t i = 0; i < objects; ++i) {
        const uint64_t offset = readBigEndian(bytes + table + i * offsetSize, offsetSize);
        if (offset >= length) continue;
        const uint8_t marker = bytes[offset];
        const uint8_t kind = marker >> 4;
        if (kind != 0x5 && kind != 0x6) continue;  // ASCII or UTF-16 string
        uint64_t count = marker & 0x0F;
        uint64_t start = offset + 1;
        if (count == 0x0F) {  // the count follows as an integer object
            if (start >= length || bytes[start] >> 4 != 0x1) continue;
            const size_t size = size_t(1) << (bytes[start] & 0x0F);
            if (size > 8 || size > length - start - 1) continue;
            count = readBigEndian(bytes + start + 1, size);
            start += 1 + size;
        }
        const uint64_t unit = kind == 0x6 ? 2 : 1;
        if (count > (length - start) / unit) continue;
        for (uint64_t at = start; at < start + count * unit; at += unit)
            if (bytes[at] == 0 && (unit == 1 || bytes[at + 1] == 0)) return true;
    }
    return false;
}

// libplist keeps some strings or keys that decode to a NUL whole (a UTF-16 one, say), and its
// accessors assert, aborting the process, when asked for one. Its XML writer puts the stored
// text out as it is, so a NUL there is a NUL in some string or key; valid lists never hold one.
bool listHoldsNul(plist_t root) {
    // The writer recurses: only lists within kMaxDepth come here.
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &raw, &length);
    CharsOwner xml(raw);
    return !xml || std::memchr(xml.get(), 0, length) != nullptr;
}

// Answers whether nothing lies deeper than kMaxDepth below node. Reads no key: they are not
// checked yet.
bool nestingWithin(plist_t node, int depth) {
    if (depth > kMaxDepth) return false;
    if (plist_get_node_type(node) == PLIST_ARRAY) {
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i)
            if (!nestingWithin(plist_array_get_item(node, i), depth + 1)) return false;
    } else if (plist_get_node_type(node) == PLIST_DICT) {
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool within = true;
        for (plist_t item = nullptr; within;) {
            plist_dict_next_item(node, iter, nullptr, &item);
            if (!item) break;
            within = nestingWithin(item, depth + 1);
        }
        free(iter);
        return within;
    }
    return true;
}

}  // namespace platform::plist
