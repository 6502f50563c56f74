#include "platform/plist/PlistChecks.h"

// STD
#include <algorithm>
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

// What the walk of a binary list reads of its layout. Only what it needs is checked: the rest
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

    /// What a string or data object holds: its bytes or UTF-16 units, which libplist copies
    /// (as UTF-8, at most three bytes a unit), and whether a string holds a NUL, which libplist
    /// cuts short or keeps whole. None for other kinds.
    struct Text {
        uint64_t size = 0;
        bool holdsNul = false;
    };
    Text textOf(uint64_t object) const {
        const uint64_t offset = offsetOf(object);
        if (offset >= length) return {};
        const uint8_t kind = bytes[offset] >> 4;
        if (kind != 0x4 && kind != 0x5 && kind != 0x6) return {};  // data, ASCII or UTF-16 string
        const uint64_t unit = kind == 0x6 ? 2 : 1;
        uint64_t count = 0, start = 0;
        if (!countAt(offset, count, start) || count > (length - start) / unit) return {};
        Text text{count, false};
        if (kind == 0x4) return text;
        for (uint64_t at = start; at < start + count * unit && !text.holdsNul; at += unit)
            text.holdsNul = bytes[at] == 0 && (unit == 1 || bytes[at + 1] == 0);
        return text;
    }
};

// The end of the markup libplist skips that starts at text[at] ('<'): comments, CDATA
// sections, processing instructions and declarations (a DOCTYPE with its internal subset);
// npos when none starts there. Where each ends follows libplist, so that no closing tag it
// skips is counted.
size_t skippedMarkupEnd(std::string_view text, size_t at) {
    const std::string_view tag = text.substr(at + 1);
    const auto endOf = [&](std::string_view opening, std::string_view closing) {
        const size_t end = text.find(closing, at + 1 + opening.size());
        return end == std::string_view::npos ? text.size() : end + closing.size();
    };
    if (tag.starts_with("!--")) return endOf("!--", "-->");
    if (tag.starts_with("![CDATA[")) return endOf("![CDATA[", "]]>");
    if (tag.starts_with('?')) return endOf("?", "?>");
    if (!tag.starts_with('!')) return std::string_view::npos;
    const size_t close = tag.find('>');
    const bool subset = tag.substr(0, close).find('[') != std::string_view::npos;
    return subset ? endOf("!", "]>") : endOf("!", ">");
}

}  // namespace

const char* describe(Fault fault) {
    switch (fault) {
    case Fault::TooDeep:
        return "nesting deeper than 256";
    case Fault::TooManyValues:
        return "more than 65536 values";
    case Fault::TooManyBytes:
        return "more than 8 MB of strings and data";
    case Fault::Cycle:
        return "an object refers to itself";
    case Fault::NulInString:
        return "a string holds a NUL character";
    case Fault::None:
        break;
    }
    return "";
}
static_assert(kMaxDepth == 256 && kMaxValues == 65536 && kMaxTextBytes == 8 << 20, "describe() names the limits");

// libplist parses XML by recursion, so a list nested deep enough overflows the stack inside the
// parse, before the tree can be checked. Counts the open array and dict elements of the text
// first. Outside the markup libplist skips, strings cannot hold a '<', so only markup is counted.
Fault xmlTextFault(const char* text, size_t length) {
    if (std::memchr(text, 0, length)) return Fault::NulInString;
    const std::string_view all(text, length);
    int depth = 0;
    for (size_t at = all.find('<'); at != std::string_view::npos; at = all.find('<', at + 1)) {
        if (const size_t end = skippedMarkupEnd(all, at); end != std::string_view::npos) {
            at = end - 1;
            continue;
        }
        std::string_view tag = all.substr(at + 1);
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
        // With no '>' left, no tag follows (and libplist refuses the text).
        const size_t close = tag.find('>', name);
        if (close == std::string_view::npos) break;
        if (tag[close - 1] != '/' && ++depth > kMaxDepth) return Fault::TooDeep;
    }
    return Fault::None;
}

// libplist expands an object once for each container holding it, recursing as it goes: a deep
// chain overflows its stack, and a short chain of arrays each holding the next twice expands
// to millions of values. A depth-first walk from the top object without recursion, which
// leaves each object once and remembers what it expands to and how deep it reaches, so every
// reference is read once.
Fault binaryListFault(const uint8_t* bytes, size_t length) {
    const std::optional<BinaryList> list = BinaryList::of(bytes, length);
    if (!list || list->top >= list->objects) return Fault::None;
    // Each object reached expands to at least one value: more objects than values would not
    // be reached, and bounding them bounds what is remembered of them.
    if (list->objects > kMaxValues) return Fault::TooManyValues;
    enum : uint8_t { Unseen, OnPath, Left };
    struct Expansion {
        uint32_t values = 1;  // itself included; at most kMaxValues
        uint32_t bytes = 0;   // of strings, keys and data (UTF-16 units); at most kMaxTextBytes
        uint16_t height = 0;  // the levels below it
    };
    struct Object {
        Expansion expansion;
        uint8_t state = Unseen;
    };
    std::vector<Object> objects(list->objects);
    struct Step {
        uint64_t object;
        BinaryList::References references;
        uint64_t next = 0;
        Expansion expansion;
    };
    std::vector<Step> path;
    // Adds a child of the last step's object, which lies path.size() - 1 levels below the top.
    const auto addChild = [&](const Expansion& child) {
        Expansion& parent = path.back().expansion;
        parent.values += child.values;
        parent.bytes += child.bytes;
        parent.height = std::max<uint16_t>(parent.height, child.height + 1);
        if (parent.values > kMaxValues) return Fault::TooManyValues;
        if (parent.bytes > kMaxTextBytes) return Fault::TooManyBytes;
        if (path.size() + child.height > size_t(kMaxDepth)) return Fault::TooDeep;
        return Fault::None;
    };
    // A leaf's expansion, or the fault of its text.
    const auto leaf = [&](uint64_t object, Expansion& expansion) {
        const BinaryList::Text text = list->textOf(object);
        if (text.holdsNul) return Fault::NulInString;
        if (text.size > kMaxTextBytes) return Fault::TooManyBytes;
        expansion = {1, uint32_t(text.size), 0};
        return Fault::None;
    };
    Expansion top;
    if (const Fault fault = leaf(list->top, top); fault != Fault::None) return fault;
    path.push_back({list->top, list->referencesOf(list->top), 0, top});
    objects[list->top].state = OnPath;
    for (;;) {
        Step& step = path.back();
        if (step.next == step.references.count) {
            const Step done = step;
            objects[done.object] = {done.expansion, Left};
            path.pop_back();
            if (path.empty()) return Fault::None;
            if (const Fault fault = addChild(done.expansion); fault != Fault::None) return fault;
            continue;
        }
        const uint64_t child = list->referenceAt(step.references, step.next++);
        // A reference past the table counts as one value; libplist refuses the list.
        if (child >= list->objects) {
            if (const Fault fault = addChild({}); fault != Fault::None) return fault;
            continue;
        }
        Object& reached = objects[child];
        if (reached.state == OnPath) return Fault::Cycle;
        if (reached.state == Unseen) {
            if (const Fault fault = leaf(child, reached.expansion); fault != Fault::None) return fault;
            const BinaryList::References references = list->referencesOf(child);
            if (references.count > 0) {
                if (path.size() > size_t(kMaxDepth)) return Fault::TooDeep;
                reached.state = OnPath;
                path.push_back({child, references, 0, {}});
                continue;
            }
            reached.state = Left;
        }
        if (const Fault fault = addChild(reached.expansion); fault != Fault::None) return fault;
    }
}

namespace {

// libplist keeps some strings or keys that decode to a NUL whole (a UTF-16 one, say), and its
// accessors assert, aborting the process, when asked for one. A string's stored text is read
// in place. A key's has no such accessor, so it goes through libplist's XML writer, which puts
// the stored text out as it is: key by key, as the whole tree's text would copy every string
// and grow its buffer string by string.
bool stringHoldsNul(plist_t node) {
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text && std::memchr(text, 0, length) != nullptr;
}

bool keyHoldsNul(plist_t value) {
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(plist_dict_item_get_key(value), &raw, &length);
    CharsOwner xml(raw);
    return !xml || std::memchr(xml.get(), 0, length) != nullptr;
}

}  // namespace

// Without recursion, and reading no key through an accessor that asserts.
Fault treeFault(plist_t root) {
    std::vector<Children> path;  // the containers above node
    uint32_t values = 0;
    for (plist_t node = root;;) {
        if (node) {
            if (path.size() > size_t(kMaxDepth)) return Fault::TooDeep;
            // A dictionary's entry is a key and a value.
            const bool entry = !path.empty() && path.back().ofDictionary();
            values += entry ? 2 : 1;
            if (values > kMaxValues) return Fault::TooManyValues;
            const plist_type type = plist_get_node_type(node);
            if ((entry && keyHoldsNul(node)) || (type == PLIST_STRING && stringHoldsNul(node))) return Fault::NulInString;
            if (type == PLIST_ARRAY || type == PLIST_DICT) path.emplace_back(node);
        } else {
            path.pop_back();
        }
        if (path.empty()) return Fault::None;
        node = path.back().next();
    }
}

}  // namespace platform::plist
