#pragma once
// What a binary list holds on the way from its top object, found by following its references
// once each, without reading its values into a tree: the nesting, the values and bytes it
// expands to, an object on its own path, and the forms on the way that we refuse on purpose or
// libplist refuses. For the fuzz targets that set our reader against libplist: libplist
// recurses once a level, copies an object for every reference to it and has no limits, so it
// is handed only lists the survey finds it safe for; and a reader's refusal is told allowed or
// not by the forms the survey met.
//
// The survey follows more than our reader does (16-byte counts by their low half, references
// whatever objects they reach), so that it never misses what libplist might follow.

// STD
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzsupport {

struct BinaryListSurvey {
    bool surveyed = false;        ///< a trailer of widths 1 to 8 whose top and table lie in the list
    bool wideWidths = false;      ///< offsets or references of more than 8 bytes
    bool cycle = false;           ///< an object on its own path
    uint64_t height = 0;          ///< the most containers above a value
    uint64_t values = 0;          ///< values once expanded, each key one, each container holding it once
    uint64_t bytes = 0;           ///< the text and data once expanded, and a node's worth for each value
    bool nulInText = false;       ///< a string or key holding a NUL
    bool loneSurrogate = false;   ///< UTF-16 text with a surrogate not half of a pair
    bool widerThan64Bits = false; ///< an integer or UID past 64 bits, or a count of 16 bytes
    bool uidPast32Bits = false;   ///< a UID of 2^32 or more (libplist refuses one)
    bool emptyUtf16 = false;      ///< UTF-16 text of no units (libplist refuses it)
    bool objectOutside = false;   ///< an object not between the header and the offset table
    /// The low 64 bits of each 16-byte integer whose high half only extends their sign: a
    /// negative integer, which libplist reads as these bits with no sign.
    std::vector<uint64_t> negativeSixteenByteIntegers;

    /// Whether libplist may be handed the list: surveyed, no object on its own path, and
    /// nesting, values and bytes within a few times what our reader allows.
    bool safeForLibplist() const {
        return surveyed && !cycle && height <= 1024 && values <= (uint64_t(1) << 18) && bytes <= (uint64_t(64) << 20);
    }
};

namespace survey {

inline uint64_t bigEndian(const uint8_t* bytes, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

inline uint64_t saturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace survey

inline BinaryListSurvey surveyBinaryList(const uint8_t* bytes, size_t size) {
    using survey::bigEndian;
    using survey::saturatingAdd;
    BinaryListSurvey found;
    if (size < 40) return found;
    const uint8_t* trailer = bytes + size - 32;
    const size_t offsetSize = trailer[6], referenceSize = trailer[7];
    const uint64_t objects = bigEndian(trailer + 8, 8), top = bigEndian(trailer + 16, 8), table = bigEndian(trailer + 24, 8);
    found.wideWidths = offsetSize > 8 || referenceSize > 8;
    const uint64_t tableEnd = size - 32;
    if (found.wideWidths || offsetSize == 0 || referenceSize == 0 || top >= objects || table < 8 || table >= tableEnd ||
        objects > (tableEnd - table) / offsetSize)
        return found;
    found.surveyed = true;

    // An object's marker, and for the kinds that have one its count and where what it counts
    // starts (a count of 16 bytes read by its low half, as libplist reads one).
    struct Object {
        uint64_t at = 0;  // 0: its offset lies outside the objects
        uint8_t kind = 0, low = 0;
        bool counted = false;
        uint64_t count = 0, start = 0;
        bool isContainer() const { return counted && (kind == 0xA || kind == 0xC || kind == 0xD); }
    };
    const auto objectAt = [&](uint64_t index) {
        Object object;
        const uint64_t at = bigEndian(bytes + table + index * offsetSize, offsetSize);
        found.objectOutside |= at < 8 || at >= table;
        if (at < 8 || at >= table) return object;
        object = {at, uint8_t(bytes[at] >> 4), uint8_t(bytes[at] & 0x0F), false, uint64_t(bytes[at] & 0x0F), at + 1};
        const uint8_t kind = object.kind;
        if (kind != 0x4 && kind != 0x5 && kind != 0x6 && kind != 0xA && kind != 0xC && kind != 0xD) return object;
        if (object.count == 0x0F) {
            const uint64_t marker = object.start;
            if (marker >= tableEnd || bytes[marker] >> 4 != 0x1 || (bytes[marker] & 0x0F) > 4) return object;
            const size_t width = size_t(1) << (bytes[marker] & 0x0F);
            if (width > tableEnd - marker - 1) return object;
            found.widerThan64Bits |= width > 8;
            object.count = bigEndian(bytes + marker + 1 + (width > 8 ? width - 8 : 0), std::min<size_t>(width, 8));
            object.start = marker + 1 + width;
        }
        object.counted = true;
        return object;
    };
    // A container's references that lie before the offset table ends, a dictionary's keys and
    // values both.
    const auto referencesOf = [&](const Object& object) {
        const uint64_t room = object.start <= tableEnd ? (tableEnd - object.start) / referenceSize : 0;
        return std::min(object.kind == 0xD ? 2 * std::min(object.count, room) : object.count, room);
    };
    // The forms met in a value that is no container, and its text's or data's bytes once read.
    const auto valueBytes = [&](const Object& object) -> uint64_t {
        const uint64_t after = object.at + 1;
        if (object.kind == 0x1 && object.low == 4 && after + 16 <= tableEnd) {
            const uint64_t high = bigEndian(bytes + after, 8), low = bigEndian(bytes + after + 8, 8);
            const bool negative = high == UINT64_MAX && low >> 63;
            found.widerThan64Bits |= high != 0 && !negative;
            if (negative) found.negativeSixteenByteIntegers.push_back(low);
        } else if (object.kind == 0x8 && after + object.low + 1 <= tableEnd) {
            const size_t width = size_t(object.low) + 1, high = width > 8 ? width - 8 : 0;
            found.widerThan64Bits |= bigEndian(bytes + after, high) != 0;
            found.uidPast32Bits |= bigEndian(bytes + after + high, width - high) >> 32 != 0;
        }
        if (!object.counted) return 0;
        const uint64_t unit = object.kind == 0x6 ? 2 : 1;
        if (object.start > tableEnd || object.count > (tableEnd - object.start) / unit) return 0;
        const uint8_t* text = bytes + object.start;
        if (object.kind == 0x5) found.nulInText |= std::find(text, text + object.count, 0) != text + object.count;
        found.emptyUtf16 |= object.kind == 0x6 && object.count == 0;
        for (uint64_t i = 0; object.kind == 0x6 && i < object.count; ++i) {
            const uint32_t code = uint32_t(text[2 * i] << 8 | text[2 * i + 1]);
            found.nulInText |= code == 0;
            const bool lead = code >= 0xD800 && code <= 0xDBFF, trail = code >= 0xDC00 && code <= 0xDFFF;
            const bool paired = lead && i + 1 < object.count && (text[2 * i + 2] & 0xFC) == 0xDC;
            found.loneSurrogate |= trail || (lead && !paired);
            i += paired;
        }
        return object.count * unit * 3;
    };

    // Depth first from the top, each object once; what an object expands to is known once its
    // children's are.
    constexpr uint64_t kNodeBytes = 64;
    struct Expansion {
        uint64_t height = 0, values = 1, bytes = kNodeBytes;
    };
    std::vector<uint8_t> state(objects, 0);  // 0 not met, 1 on the path, 2 done
    std::vector<Expansion> expansion(objects);
    struct Step {
        uint64_t index;
        uint64_t references;  // where they start
        uint64_t count;
        uint64_t next = 0;
    };
    std::vector<Step> path;
    const auto reach = [&](uint64_t index) {
        if (state[index] == 1) found.cycle = true;
        if (state[index] != 0) return;
        const Object object = objectAt(index);
        if (!object.isContainer()) {
            if (object.at != 0) expansion[index].bytes += valueBytes(object);
            state[index] = 2;
            return;
        }
        state[index] = 1;
        path.push_back({index, object.start, referencesOf(object)});
    };
    const auto addTo = [&](uint64_t parent, uint64_t child) {
        Expansion& into = expansion[parent];
        into.height = std::max(into.height, expansion[child].height);
        into.values = saturatingAdd(into.values, expansion[child].values);
        into.bytes = saturatingAdd(into.bytes, expansion[child].bytes);
    };
    reach(top);
    while (!path.empty()) {
        Step& step = path.back();
        const uint64_t parent = step.index;
        if (step.next == step.count) {
            state[parent] = 2;
            expansion[parent].height += step.count > 0;
            path.pop_back();
            if (!path.empty()) addTo(path.back().index, parent);
            continue;
        }
        const uint64_t child = bigEndian(bytes + step.references + step.next * referenceSize, referenceSize);
        ++step.next;
        if (child >= objects) continue;
        reach(child);
        // A container just reached adds to its parent once done; one on the path adds nothing,
        // as the list is refused for it.
        if (state[child] == 2) addTo(parent, child);
    }
    found.height = expansion[top].height;
    found.values = expansion[top].values;
    found.bytes = expansion[top].bytes;
    return found;
}

}  // namespace fuzzsupport
