// Our binary-list writer on any list: the input read by our reader when it is a list it reads,
// else a list made from the input's bytes (every kind, text and keys that are no UTF-8, none
// values in containers, values repeated, containers wide enough for two-byte references and
// data long enough for four-byte offsets). The writer refuses the list exactly when a
// dictionary holds two keys (of values) that would read the same once written, text that is no
// UTF-8 by its Latin-1 reading; else it writes it, and
// - our reader and libplist read back the list as written: none values left out, text that is
//   no UTF-8 read as Latin-1 (tests/support/LibplistCanonicalForm.h reconciles libplist's ways);
// - the bytes are laid out as the writer promises: objects numbered depth first as met from the
//   top, 0, each after the one before, no two values alike in two objects, the narrowest widths;
// - for a list within what a writer keeps scratch for, a fresh writer writes the same bytes as
//   the kept one, which writes the list again without allocating.

// STD
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Sanitizers
#include <sanitizer/allocator_interface.h>

// Glintor
#include "platform/PropertyList.h"
#include "platform/plist/BinaryListWriter.h"
#include "platform/plist/TreeAccess.h"
#include "platform/plist/Utf8Text.h"
#include "tests/support/LibplistCanonicalForm.h"

namespace {

using platform::PropertyList;
using platform::plist::BinaryListWriter;
using platform::plist::TreeAccess;

[[noreturn]] void fail(const char* why, const std::string& detail = "") {
    std::fprintf(stderr, "binary_list_writer: %s %s\n", why, detail.c_str());
    __builtin_trap();
}

/// A list made from bytes, each choice taken from the next byte (zeros once they run out), within
/// a budget of values and bytes that our reader reads back whole.
class ListMaker {
public:
    ListMaker(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    PropertyList make() {
        PropertyList list = value(0);
        return list.isNone() ? PropertyList::newArray() : list;
    }

private:
    static constexpr int kMaxDepth = 48;
    static constexpr size_t kMaxValues = 8192;
    static constexpr size_t kMaxBytes = 1u << 20;

    uint8_t byte() { return _at < _size ? _data[_at++] : 0; }
    uint64_t word() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = value << 8 | byte();
        return value;
    }
    /// Elements or entries: mostly a few, now and then hundreds.
    size_t count() {
        const uint8_t choice = byte();
        return choice < 224 ? choice % 8 : size_t(choice - 223) * 16;
    }
    /// Text of ASCII, two-, three- and four-byte characters, a Latin-1 "é" (no UTF-8, read as the
    /// two-byte one), and now and then a byte of its own, which may leave it no UTF-8 (never a
    /// NUL, which our reader refuses).
    std::string text() {
        static const char* const kPieces[] = {"a", "b", "key", "\u00e9", "\u6e38", "\U0001F600", "\t", " ", "\x7f", "\u00ff", "\xe9"};
        std::string out;
        for (size_t pieces = byte() % 6; pieces > 0; --pieces) {
            const uint8_t choice = byte();
            if (choice < 240) out += kPieces[choice % std::size(kPieces)];
            else out.push_back(char(std::max<uint8_t>(byte(), 1)));
        }
        _bytes += out.size();
        return out;
    }
    PropertyList value(int depth) {
        if (_at >= _size || _values >= kMaxValues || _bytes >= kMaxBytes) return PropertyList::newDictionary();
        ++_values;
        const uint8_t choice = byte() % 12;
        if (depth >= kMaxDepth && choice < 2) return PropertyList::ofInteger(depth);
        switch (choice) {
        case 0: {
            PropertyList dictionary = PropertyList::newDictionary();
            for (size_t i = count(); i > 0; --i) {
                // Now and then a key is left as it is, which may leave it no UTF-8.
                const std::string key = byte() < 64 ? text() : platform::plist::asUtf8(text());
                dictionary.set(key, value(depth + 1));
            }
            return dictionary;
        }
        case 1: {
            PropertyList array = PropertyList::newArray();
            for (size_t i = count(); i > 0; --i) array.append(value(depth + 1));
            return array;
        }
        case 2: return kept(PropertyList::ofInteger(int8_t(byte())));
        case 3: return kept(PropertyList::ofInteger(int64_t(word())));
        case 4: return kept(TreeAccess::make<uint64_t>(word() | uint64_t(1) << 63));
        case 5: return kept(PropertyList::ofReal(std::bit_cast<double>(word())));
        case 6: return kept(TreeAccess::make<TreeAccess::Date>(TreeAccess::Date{std::bit_cast<double>(word())}));
        case 7: return kept(PropertyList::ofBoolean(byte() & 1));
        case 8: {
            const uint8_t length = byte();
            std::vector<uint8_t> bytes(length < 250 ? length % 40 : size_t(length) * 300, length);
            _bytes += bytes.size();
            return kept(PropertyList::ofData(std::move(bytes)));
        }
        case 9: return kept(PropertyList::ofString(text()));
        case 10: return _made.empty() ? PropertyList::ofInteger(0) : _made[byte() % _made.size()];
        default: return PropertyList();
        }
    }
    /// A value that is no container, kept to be made again (the writer shares equal values).
    PropertyList kept(PropertyList value) {
        if (_made.size() < 64) _made.push_back(value);
        return value;
    }

    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
    size_t _values = 0;
    size_t _bytes = 0;
    std::vector<PropertyList> _made;
};

/// What the writer writes of a list: its items, keys included, whether all its text is UTF-8, and
/// whether a dictionary holds two keys that read the same once written.
struct Written {
    size_t items = 0;
    bool utf8 = true;
    bool keyReadTwice = false;
};

/// What reading back what the writer wrote of list gives: none values left out, text read as it
/// is written (Latin-1 where it is no UTF-8).
PropertyList readBackOf(const PropertyList& list, Written& written) {
    ++written.items;
    if (list.isDictionary()) {
        PropertyList dictionary = PropertyList::newDictionary();
        for (const std::string& key : list.keys())
            if (!list[key].isNone()) {
                ++written.items;
                written.utf8 &= platform::plist::isUtf8(key);
                const std::string reading = platform::plist::asUtf8(key);
                written.keyReadTwice |= dictionary.contains(reading);
                dictionary.set(reading, readBackOf(list[key], written));
            }
        return dictionary;
    }
    if (list.isArray()) {
        PropertyList array = PropertyList::newArray();
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i].isNone()) array.append(readBackOf(list[i], written));
        return array;
    }
    if (list.kind() == PropertyList::Kind::String) {
        written.utf8 &= platform::plist::isUtf8(list.asString());
        return PropertyList::ofString(platform::plist::asUtf8(list.asString()));
    }
    return list;
}

uint64_t bigEndian(const uint8_t* bytes, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}
size_t widthOf(uint64_t value) { return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFF ? 4 : 8; }

/// Where the writer's bytes are not laid out as it promises; empty when they are. Text made as no
/// UTF-8 shares an object with the same bytes alone, not with the UTF-8 text it reads as: where
/// the list holds such text (allUtf8 false), UTF-16 objects may be alike.
std::string layoutFault(const std::vector<uint8_t>& bytes, bool allUtf8) {
    const uint8_t* trailer = bytes.data() + bytes.size() - 32;
    const size_t offsetSize = trailer[6], referenceSize = trailer[7];
    const uint64_t objects = bigEndian(trailer + 8, 8), top = bigEndian(trailer + 16, 8), table = bigEndian(trailer + 24, 8);
    if (top != 0) return "a top object other than 0";
    if (referenceSize != widthOf(objects) || offsetSize != widthOf(table)) return "widths wider than needed";
    if (table + objects * offsetSize + 32 != bytes.size()) return "an offset table not between the objects and the trailer";

    // Each object where the one before ends, its count in the fewest bytes; its references.
    struct Object {
        uint64_t at, end, references, count;
        uint8_t kind;
    };
    std::vector<Object> parsed(objects);
    uint64_t end = 8;
    for (uint64_t i = 0; i < objects; ++i) {
        Object& object = parsed[i];
        object.at = bigEndian(bytes.data() + table + i * offsetSize, offsetSize);
        if (object.at != end) return "object " + std::to_string(i) + " not right after the one before";
        const uint8_t marker = bytes[object.at], low = marker & 0x0F;
        object.kind = marker >> 4;
        object.count = low;
        uint64_t start = object.at + 1;
        if (object.kind >= 0x4 && low == 0x0F) {
            const size_t width = size_t(1) << (bytes[start] & 0x0F);
            object.count = bigEndian(bytes.data() + start + 1, width);
            if (object.count < 15 || width != widthOf(object.count)) return "a count not in the fewest bytes";
            start += 1 + width;
        }
        object.references = start;
        switch (object.kind) {
        case 0x0: object.end = start; break;
        case 0x1: object.end = start + (uint64_t(1) << low); break;
        case 0x2:
        case 0x3: object.end = start + 8; break;
        case 0x4:
        case 0x5: object.end = start + object.count; break;
        case 0x6: object.end = start + 2 * object.count; break;
        case 0xA: object.end = start + object.count * referenceSize; break;
        case 0xD: object.end = start + 2 * object.count * referenceSize; break;
        default: return "a marker the writer does not write";
        }
        end = object.end;
    }
    if (end != table) return "objects not ending at the offset table";

    // No two values alike in two objects.
    std::vector<std::string_view> values;
    for (const Object& object : parsed)
        if (object.kind != 0xA && object.kind != 0xD && (allUtf8 || object.kind != 0x6))
            values.emplace_back(reinterpret_cast<const char*>(bytes.data() + object.at), object.end - object.at);
    std::sort(values.begin(), values.end());
    if (std::adjacent_find(values.begin(), values.end()) != values.end()) return "two objects of one value";

    // Numbered depth first as met: a dictionary's key, then its value; a container is met once.
    struct Step {
        uint64_t object, next = 0;
    };
    std::vector<Step> path = {{0}};
    uint64_t numbered = 1;
    while (!path.empty()) {
        Step& step = path.back();
        const Object& container = parsed[step.object];
        const bool dictionary = container.kind == 0xD;
        if ((container.kind != 0xA && !dictionary) || step.next == (dictionary ? 2 : 1) * container.count) {
            path.pop_back();
            continue;
        }
        // A dictionary's children in the order met: key 0, value 0, key 1, ...
        const uint64_t position = dictionary ? step.next / 2 + (step.next % 2) * container.count : step.next;
        ++step.next;
        const uint64_t child = bigEndian(bytes.data() + container.references + position * referenceSize, referenceSize);
        if (child > numbered || child >= objects) return "object " + std::to_string(child) + " met out of order";
        if (child < numbered) {
            const uint8_t kind = parsed[child].kind;
            if (kind == 0xA || kind == 0xD) return "a container met twice";
            continue;
        }
        ++numbered;
        path.push_back({child});
    }
    if (numbered != objects) return "objects never met";
    return "";
}

// Allocations while the writer writes, through the sanitizer's hooks.
size_t allocations = 0;
bool counting = false;
void onAllocate(const volatile void*, size_t) { allocations += counting; }
void onFree(const volatile void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree) != 0;
    if (!hooked) __builtin_trap();
    PropertyList::ReadReport report;
    PropertyList list = PropertyList::fromMemory(data, size, "fuzz", report);
    if (list.isNone()) list = ListMaker(data, size).make();
    Written written;
    const PropertyList readBack = readBackOf(list, written);

    static BinaryListWriter kept;
    std::vector<uint8_t> bytes;
    const bool wrote = kept.write(list, bytes);
    if (wrote == written.keyReadTwice) fail(wrote ? "wrote two keys that read the same" : "refused to write a list");
    if (!wrote) {
        if (!bytes.empty()) fail("refused a list but left bytes");
        return 0;
    }
    if (const std::string fault = layoutFault(bytes, written.utf8); !fault.empty()) fail("laid out with", fault);
    const PropertyList ours = PropertyList::fromMemory(bytes.data(), bytes.size(), "written", report);
    if (!(ours == readBack)) fail("we read back another list", report.refusal);
    const plisttest::LibplistTree theirs = plisttest::libplistRead(bytes);
    if (!theirs) fail("libplist refuses what we wrote");
    if (plisttest::libplistForm(theirs.get(), plisttest::LibplistReader::Binary) !=
        plisttest::canonicalForm(readBack, plisttest::Grain::Libplist))
        fail("libplist reads back another list");

    // What the kept writer keeps: nothing of the last list that changes the next one's bytes,
    // and all the next write of the same list needs (a larger list's scratch is let go).
    if (written.items > BinaryListWriter::kKeptValues) return 0;
    std::vector<uint8_t> fresh;
    BinaryListWriter().write(list, fresh);
    if (fresh != bytes) fail("a fresh writer writes other bytes");
    allocations = 0;
    counting = true;
    kept.write(list, bytes);
    counting = false;
    if (allocations > 0) fail("a list written again allocates");
    return 0;
}
