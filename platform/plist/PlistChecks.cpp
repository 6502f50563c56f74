#include "platform/plist/PlistChecks.h"

// STD
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

// Platform
#include "platform/plist/PlistNodes.h"

namespace platform::plist {

namespace {

uint64_t readBigEndian(const uint8_t* bytes, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

// What the scans of a binary list read of its layout. Only what they need is checked: the rest
// of its structural faults are left for libplist to refuse.
struct BinaryList {
    const uint8_t* bytes;
    size_t length;
    size_t offsetSize;     // bytes an entry of the offset table takes
    size_t referenceSize;  // bytes a reference from a container to an object takes
    uint64_t objects;
    uint64_t top;
    uint64_t table;  // where the offset table starts

    /// The layout of a binary list; nullopt when bytes are not one or its trailer does not fit.
    static std::optional<BinaryList> of(const uint8_t* bytes, size_t length) {
        constexpr size_t kHeader = 8, kTrailer = 32;
        if (length < kHeader + kTrailer || std::memcmp(bytes, "bplist00", kHeader) != 0) return std::nullopt;
        const uint8_t* trailer = bytes + length - kTrailer;
        BinaryList list{bytes, length, trailer[6], trailer[7], readBigEndian(trailer + 8, 8),
                        readBigEndian(trailer + 16, 8), readBigEndian(trailer + 24, 8)};
        if (list.offsetSize < 1 || list.offsetSize > 8 || list.referenceSize < 1 || list.referenceSize > 8 ||
            list.objects > length || list.table > length || list.objects * list.offsetSize > length - list.table)
            return std::nullopt;
        return list;
    }

    /// Where object i starts; length or beyond when outside the bytes.
    uint64_t offsetOf(uint64_t i) const { return readBigEndian(bytes + table + i * offsetSize, offsetSize); }

    /// The count of the object at offset (elements, entries or characters) and where its
    /// contents start; false when the count does not fit in the bytes.
    bool countAt(uint64_t offset, uint64_t& count, uint64_t& start) const {
        count = bytes[offset] & 0x0F;
        start = offset + 1;
        if (count != 0x0F) return true;
        // The count follows as an integer object.
        if (start >= length || bytes[start] >> 4 != 0x1) return false;
        const size_t size = size_t(1) << (bytes[start] & 0x0F);
        if (size > 8 || size > length - start - 1) return false;
        count = readBigEndian(bytes + start + 1, size);
        start += 1 + size;
        return true;
    }

    /// The references a container holds (a dictionary's keys, then its values).
    struct References {
        uint64_t start = 0;
        uint64_t count = 0;
    };
    /// None for an object that is not an array, set or dictionary, or does not fit.
    References referencesOf(uint64_t object) const {
        const uint64_t offset = offsetOf(object);
        if (offset >= length) return {};
        const uint8_t kind = bytes[offset] >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) return {};
        uint64_t count = 0, start = 0;
        if (!countAt(offset, count, start) || count > length) return {};
        if (kind == 0xD) count *= 2;
        if (count > (length - start) / referenceSize) return {};
        return {start, count};
    }
    uint64_t referenceAt(const References& references, uint64_t i) const {
        return readBigEndian(bytes + references.start + i * referenceSize, referenceSize);
    }
};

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

bool binaryListHasNulInString(const uint8_t* bytes, size_t length) {
    const std::optional<BinaryList> list = BinaryList::of(bytes, length);
    if (!list) return false;
    for (uint64_t i = 0; i < list->objects; ++i) {
        const uint64_t offset = list->offsetOf(i);
        if (offset >= length) continue;
        const uint8_t kind = bytes[offset] >> 4;
        if (kind != 0x5 && kind != 0x6) continue;  // ASCII or UTF-16 string
        const uint64_t unit = kind == 0x6 ? 2 : 1;
        uint64_t count = 0, start = 0;
        if (!list->countAt(offset, count, start) || count > (length - start) / unit) continue;
        for (uint64_t at = start; at < start + count * unit; at += unit)
            if (bytes[at] == 0 && (unit == 1 || bytes[at + 1] == 0)) return true;
    }
    return false;
}

bool binaryListHasCycle(const uint8_t* bytes, size_t length) {
    const std::optional<BinaryList> list = BinaryList::of(bytes, length);
    if (!list || list->top >= list->objects) return false;
    // A depth-first walk from the top object without recursion; each object is left once.
    enum : uint8_t { Unseen, OnPath, Left };
    std::vector<uint8_t> state(list->objects, Unseen);
    struct Step {
        uint64_t object;
        BinaryList::References references;
        uint64_t next = 0;
    };
    std::vector<Step> path{{list->top, list->referencesOf(list->top)}};
    state[list->top] = OnPath;
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next == step.references.count) {
            state[step.object] = Left;
            path.pop_back();
            continue;
        }
        const uint64_t child = list->referenceAt(step.references, step.next++);
        if (child >= list->objects || state[child] == Left) continue;
        if (state[child] == OnPath) return true;
        state[child] = OnPath;
        path.push_back({child, list->referencesOf(child)});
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
