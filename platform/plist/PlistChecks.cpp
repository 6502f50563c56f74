#include "platform/plist/PlistChecks.h"

// STD
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// Platform
#include "platform/plist/HeldBytes.h"
#include "platform/plist/PlistNodes.h"

namespace platform::plist {

namespace {

uint64_t readBigEndian(const uint8_t* bytes, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

// A binary list's layout, read in the forms its writers use and nothing else: offsets and
// references of one to eight bytes, counts as integers of one to eight bytes, and the markers
// of the kinds libplist reads. libplist reads more on a guess (of a size past eight bytes, the
// last eight), so a walk that gave up on those would leave them to it unchecked.
struct BinaryList {
    static constexpr size_t kHeader = 8, kTrailer = 32;

    const uint8_t* bytes;
    size_t offsetSize;     // bytes an entry of the offset table takes
    size_t referenceSize;  // bytes a reference from a container to an object takes
    uint64_t objects;
    uint64_t top;
    uint64_t table;  // where the offset table starts; objects lie between the header and it

    /// The layout of a binary list; nullopt when its trailer is of no form read.
    static std::optional<BinaryList> of(const uint8_t* bytes, size_t length) {
        if (length < kHeader + kTrailer) return std::nullopt;
        const uint8_t* trailer = bytes + length - kTrailer;
        const BinaryList list{bytes, trailer[6], trailer[7], readBigEndian(trailer + 8, 8), readBigEndian(trailer + 16, 8),
                              readBigEndian(trailer + 24, 8)};
        const uint64_t tableEnd = length - kTrailer;
        const auto readable = [](size_t size) { return size >= 1 && size <= 8; };
        const bool sized = readable(list.offsetSize) && readable(list.referenceSize);
        if (!sized || list.top >= list.objects || list.table < kHeader || list.table >= tableEnd ||
            list.objects > (tableEnd - list.table) / list.offsetSize)
            return std::nullopt;
        return list;
    }

    /// What an object holds beyond its marker: what a read holds of it as a value and as a
    /// dictionary's key (the same but for a string), whether a string holds a NUL, which
    /// libplist cuts short or keeps whole; the references of an array, set or dictionary (a
    /// dictionary's keys, then its values).
    struct Contents {
        Held held = kHeldByOtherValue;
        Held heldAsKey = kHeldByOtherValue;
        bool holdsNul = false;
        uint64_t referencesStart = 0;
        uint64_t references = 0;
        uint64_t keys = 0;  // the first references, for a dictionary
    };

    /// The contents of object i; nullopt when it does not lie whole between the header and
    /// the table or is of no form read.
    std::optional<Contents> contentsOf(uint64_t i) const {
        const uint64_t at = readBigEndian(bytes + table + i * offsetSize, offsetSize);
        if (at < kHeader || at >= table) return std::nullopt;
        const uint8_t kind = bytes[at] >> 4, low = bytes[at] & 0x0F;
        // A value of a known form and size, whose bytes follow its marker.
        const auto fixed = [&](bool known, uint64_t size) {
            return known && size <= table - at - 1 ? std::optional<Contents>(Contents{}) : std::nullopt;
        };
        switch (kind) {
        case 0x0:  // false, true
            return fixed(low == 0x8 || low == 0x9, 0);
        case 0x1:  // an integer of 1, 2, 4, 8 or 16 bytes
            return fixed(low <= 4, uint64_t(1) << low);
        case 0x2:  // a real of 4 or 8 bytes
            return fixed(low == 2 || low == 3, uint64_t(1) << low);
        case 0x3:  // a date
            return fixed(low == 3, 8);
        case 0x8:  // a UID of 1 to 16 bytes
            return fixed(true, uint64_t(low) + 1);
        case 0x4:  // data, an ASCII or a UTF-16 string
        case 0x5:
        case 0x6: {
            const uint64_t unit = kind == 0x6 ? 2 : 1;
            uint64_t count = 0, start = 0;
            if (!countAt(at, count, start) || count > (table - start) / unit) return std::nullopt;
            if (kind == 0x4) return Contents{heldByData(count), heldByData(count)};
            Contents text;
            const StoredText stored =
                kind == 0x5 ? asciiText(start, count, text.holdsNul) : utf16Text(start, count, text.holdsNul);
            text.held = heldByString(stored);
            text.heldAsKey = heldByKey(stored);
            return text;
        }
        case 0xA:  // an array, a set, a dictionary
        case 0xC:
        case 0xD: {
            uint64_t count = 0, start = 0;
            if (!countAt(at, count, start)) return std::nullopt;
            const uint64_t room = (table - start) / referenceSize;
            if (count > room || (kind == 0xD && count > room / 2)) return std::nullopt;
            Contents container;
            container.referencesStart = start;
            container.references = kind == 0xD ? 2 * count : count;
            container.keys = kind == 0xD ? count : 0;
            return container;
        }
        default:
            return std::nullopt;
        }
    }

    /// Reference i of contents: an object's index; nullopt past the table's objects.
    std::optional<uint64_t> referenceAt(const Contents& contents, uint64_t i) const {
        const uint64_t object = readBigEndian(bytes + contents.referencesStart + i * referenceSize, referenceSize);
        return object < objects ? std::optional<uint64_t>(object) : std::nullopt;
    }

private:
    /// The ASCII string of count bytes at start as libplist keeps it: those bytes.
    StoredText asciiText(uint64_t start, uint64_t count, bool& holdsNul) const {
        const std::string_view text(reinterpret_cast<const char*>(bytes + start), count);
        holdsNul = text.find('\0') != std::string_view::npos;
        return storedText(text);
    }

    /// The UTF-16 string of count units at start as libplist keeps it: in UTF-8, a unit of 1, 2
    /// or 3 bytes and a surrogate pair of 4, as plist_utf16be_to_utf8 converts it. That drops
    /// a trail surrogate with no lead before it, and a lead followed by another lead, both; a
    /// lead followed by other units pairs with the next trail. What it makes is always UTF-8.
    StoredText utf16Text(uint64_t start, uint64_t count, bool& holdsNul) const {
        StoredText text;
        bool lead = false;
        for (uint64_t c = start; c < start + 2 * count; c += 2) {
            const uint16_t unit = uint16_t(bytes[c] << 8 | bytes[c + 1]);
            holdsNul |= unit == 0;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                lead = !lead;
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                text.size += lead ? 4 : 0;
                lead = false;
            } else {
                text.size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
                text.entityBytes += unit < 0x80 ? entityBytes(char(unit)) : 0;
            }
        }
        text.utf8Size = text.size;
        return text;
    }

    /// The count of the object whose marker is at `at` (elements, entries, characters or bytes)
    /// and where its contents start: the marker's low half, or, when that is 0xF, an integer
    /// object of 1 to 8 bytes after it. False for an integer of another size.
    bool countAt(uint64_t at, uint64_t& count, uint64_t& start) const {
        count = bytes[at] & 0x0F;
        start = at + 1;
        if (count != 0x0F) return true;
        if (start >= table || bytes[start] >> 4 != 0x1 || (bytes[start] & 0x0F) > 3) return false;
        const uint64_t size = uint64_t(1) << (bytes[start] & 0x0F);
        if (size > table - start - 1) return false;
        count = readBigEndian(bytes + start + 1, size_t(size));
        start += 1 + size;
        return true;
    }
};

}  // namespace

const char* describe(Fault fault) {
    switch (fault) {
    case Fault::TooDeep:
        return "nesting deeper than 256";
    case Fault::TooManyValues:
        return "more than 65536 values";
    case Fault::TooManyBytes:
        return "more than 16 MB once read";
    case Fault::Cycle:
        return "an object refers to itself";
    case Fault::NulInString:
        return "a string holds a NUL character";
    case Fault::MalformedBinary:
        return "a malformed binary list";
    case Fault::WideText:
        return "XML text in UTF-16 or UTF-32, not UTF-8";
    case Fault::MalformedXml:
        return "a malformed XML list";
    case Fault::NotAList:
        return "not a property list";
    case Fault::None:
        break;
    }
    return "";
}
static_assert(kMaxDepth == 256 && kMaxValues == 65536 && kMaxHeldBytes == 16 << 20, "describe() names the limits");

// libplist expands an object once for each container holding it, recursing as it goes: a deep
// chain overflows its stack, and a short chain of arrays each holding the next twice expands
// to millions of values, or a string of a few hundred bytes to megabytes in libplist's tree
// and ours. A depth-first walk from the top object without recursion, which
// leaves each object once and remembers what it expands to and how deep it reaches, so every
// reference is read once. It reads each object it reaches whole and refuses the list at the
// first it cannot read, so libplist is never handed an object the walk has not seen.
Fault binaryListFault(const uint8_t* bytes, size_t length) {
    const std::optional<BinaryList> list = BinaryList::of(bytes, length);
    if (!list) return Fault::MalformedBinary;
    // Each object reached expands to at least one value: more objects than values would not
    // be reached, and bounding them bounds what is remembered of them.
    if (list->objects > kMaxValues) return Fault::TooManyValues;
    enum : uint8_t { Unseen, OnPath, Left };
    struct Expansion {
        uint32_t values = 1;  // itself included; at most kMaxValues
        uint32_t bytes = 0;   // what a read keeps of it (HeldBytes.h); at most kMaxHeldBytes + 1
        uint16_t height = 0;  // the levels below it
    };
    struct Object {
        Expansion expansion;
        uint32_t bytesAsKey = 0;  // what a read keeps of it as a dictionary's key
        uint8_t state = Unseen;
    };
    std::vector<Object> objects(list->objects);
    struct Step {
        uint64_t object;
        BinaryList::Contents contents;
        uint64_t next = 0;  // the reference read next
        Expansion expansion;
    };
    std::vector<Step> path;
    uint64_t moment = 0;  // the largest moment of an object reached (HeldBytes.h), beside all they keep
    const auto bounded = [](uint64_t bytes) { return uint32_t(std::min<uint64_t>(bytes, kMaxHeldBytes + 1)); };
    // Adds a child of the last step's object, which lies path.size() - 1 levels below the top,
    // reached through the reference before the step's next.
    const auto addChild = [&](Expansion child, uint32_t bytesAsKey) {
        Step& step = path.back();
        if (step.next <= step.contents.keys) child.bytes = bytesAsKey;
        Expansion& parent = step.expansion;
        parent.values += child.values;
        parent.bytes += child.bytes;
        parent.height = std::max<uint16_t>(parent.height, child.height + 1);
        if (parent.values > kMaxValues) return Fault::TooManyValues;
        if (parent.bytes + moment > kMaxHeldBytes) return Fault::TooManyBytes;
        if (path.size() + child.height > size_t(kMaxDepth)) return Fault::TooDeep;
        return Fault::None;
    };
    // Reads an object the walk reaches for the first time: its contents and what a read keeps
    // of it by itself, or the fault of either.
    const auto reach = [&](uint64_t index, BinaryList::Contents& contents, Object& object) {
        const std::optional<BinaryList::Contents> read = list->contentsOf(index);
        if (!read) return Fault::MalformedBinary;
        if (read->holdsNul) return Fault::NulInString;
        contents = *read;
        object.expansion = {1, bounded(read->held.kept), 0};
        object.bytesAsKey = bounded(read->heldAsKey.kept);
        moment = std::max({moment, read->held.moment, read->heldAsKey.moment});
        return moment > kMaxHeldBytes ? Fault::TooManyBytes : Fault::None;
    };
    BinaryList::Contents contents;
    Object& top = objects[list->top];
    if (const Fault fault = reach(list->top, contents, top); fault != Fault::None) return fault;
    path.push_back({list->top, contents, 0, top.expansion});
    top.state = OnPath;
    for (;;) {
        Step& step = path.back();
        if (step.next == step.contents.references) {
            const Step done = step;
            objects[done.object] = {done.expansion, done.expansion.bytes, Left};
            path.pop_back();
            if (path.empty()) return done.expansion.bytes + moment > kMaxHeldBytes ? Fault::TooManyBytes : Fault::None;
            if (const Fault fault = addChild(done.expansion, done.expansion.bytes); fault != Fault::None) return fault;
            continue;
        }
        const std::optional<uint64_t> child = list->referenceAt(step.contents, step.next++);
        if (!child) return Fault::MalformedBinary;
        Object& reached = objects[*child];
        if (reached.state == OnPath) return Fault::Cycle;
        if (reached.state == Unseen) {
            if (const Fault fault = reach(*child, contents, reached); fault != Fault::None) return fault;
            if (contents.references > 0) {
                if (path.size() > size_t(kMaxDepth)) return Fault::TooDeep;
                reached.state = OnPath;
                path.push_back({*child, contents, 0, reached.expansion});
                continue;
            }
            reached.state = Left;
        }
        if (const Fault fault = addChild(reached.expansion, reached.bytesAsKey); fault != Fault::None) return fault;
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
