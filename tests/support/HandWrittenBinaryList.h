#pragma once
// Binary property lists written by hand, for what our own writer never makes: strings that
// are not UTF-8, objects that refer to themselves or are held by several containers, NaN
// dates, nesting and widths no real list has.

// STD
#include <bit>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace plisttest {

/// value as a big-endian integer of size bytes (zeros above the eighth), appended to out.
inline void appendBigEndian(std::vector<uint8_t>& out, uint64_t value, size_t size) {
    for (size_t i = size; i-- > 0;) out.push_back(i < 8 ? uint8_t(value >> (8 * i)) : 0);
}

/// The widths of a hand-written list's numbers, in bytes: its references, its offsets, and
/// the integer a container's count follows its marker as (0: a count under 15 in the marker,
/// a larger one in four bytes). Writers use 1 to 8 bytes; more is what no writer makes.
struct Widths {
    size_t reference = 1;
    size_t offset = 1;
    size_t count = 0;
};

/// "bplist00", the objects in order (object top is the top one), the offset table and the
/// trailer, with offsets of offsetSize bytes; references in the objects take referenceSize.
inline std::vector<uint8_t> binaryList(const std::vector<std::vector<uint8_t>>& objects, size_t referenceSize,
                                       size_t offsetSize, uint64_t top = 0) {
    std::vector<uint8_t> bytes = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<uint64_t> offsets;
    for (const std::vector<uint8_t>& object : objects) {
        offsets.push_back(bytes.size());
        bytes.insert(bytes.end(), object.begin(), object.end());
    }
    const uint64_t table = bytes.size();
    for (uint64_t offset : offsets) appendBigEndian(bytes, offset, offsetSize);
    bytes.insert(bytes.end(), 6, 0);
    bytes.push_back(uint8_t(offsetSize));
    bytes.push_back(uint8_t(referenceSize));
    appendBigEndian(bytes, objects.size(), 8);
    appendBigEndian(bytes, top, 8);
    appendBigEndian(bytes, table, 8);
    return bytes;
}

/// The same with one-byte offsets and references: fewer than 256 bytes of objects.
inline std::vector<uint8_t> binaryList(const std::vector<std::vector<uint8_t>>& objects) {
    return binaryList(objects, 1, 1);
}

/// The marker of an object of kind (0x4 data, 0x5 an ASCII string, 0x6 a UTF-16 one, 0xA an
/// array, 0xD a dictionary) holding count bytes, units, elements or entries; the count as
/// Widths::count says.
inline std::vector<uint8_t> markerOf(uint8_t kind, uint64_t count, size_t countSize = 0) {
    if (countSize == 0 && count < 15) return {uint8_t(kind << 4 | count)};
    // The count follows as an integer object of 2^n bytes, marked 0x1n.
    if (countSize == 0) countSize = 4;
    std::vector<uint8_t> marker = {uint8_t(kind << 4 | 0x0F), uint8_t(0x10 | std::countr_zero(countSize))};
    appendBigEndian(marker, count, countSize);
    return marker;
}

/// A container object of kind (0xA an array, 0xD a dictionary) with count elements or entries,
/// then the references (a dictionary's keys, then its values), of referenceSize bytes.
inline std::vector<uint8_t> containerObject(uint8_t kind, uint64_t count, const std::vector<uint64_t>& references,
                                            size_t referenceSize, size_t countSize = 0) {
    std::vector<uint8_t> object = markerOf(kind, count, countSize);
    for (uint64_t reference : references) appendBigEndian(object, reference, referenceSize);
    return object;
}

/// An array object holding the objects of the given indexes.
inline std::vector<uint8_t> arrayObject(const std::vector<uint64_t>& elements, size_t referenceSize, size_t countSize = 0) {
    return containerObject(0xA, elements.size(), elements, referenceSize, countSize);
}

/// A data object of length zero bytes.
inline std::vector<uint8_t> dataObject(uint64_t length) {
    std::vector<uint8_t> object = markerOf(0x4, length, 4);
    object.resize(object.size() + length);
    return object;
}

/// A string object marked ASCII holding bytes as they are, ASCII or not.
inline std::vector<uint8_t> asciiObject(const std::string& bytes) {
    std::vector<uint8_t> object = markerOf(0x5, bytes.size());
    object.insert(object.end(), bytes.begin(), bytes.end());
    return object;
}

/// A UTF-16 string object of units, surrogates unpaired included.
inline std::vector<uint8_t> utf16Object(const std::vector<uint16_t>& units) {
    std::vector<uint8_t> object = markerOf(0x6, units.size());
    for (const uint16_t unit : units) appendBigEndian(object, unit, 2);
    return object;
}

/// count CJK characters, U+4E00 on, as UTF-16: three bytes each in UTF-8.
inline std::vector<uint16_t> cjkUnits(size_t count) {
    std::vector<uint16_t> units(count);
    for (size_t i = 0; i < count; ++i) units[i] = uint16_t(0x4E00 + i);
    return units;
}

// The shapes no real list has, each reachable with little input: read without limits, they
// take a reader's stack, its time or gigabytes.

/// Arrays nested levels deep, each holding the next; the innermost holds the integer 7.
inline std::vector<uint8_t> deepList(uint64_t levels, Widths widths = {4, 4}) {
    std::vector<std::vector<uint8_t>> objects;
    for (uint64_t i = 0; i < levels; ++i) objects.push_back(arrayObject({i + 1}, widths.reference, widths.count));
    objects.push_back({0x10, 0x07});
    return binaryList(objects, widths.reference, widths.offset);
}

/// levels objects, each an array holding the next twice, the last the integer 7: 2^(levels - 1)
/// integers once expanded.
inline std::vector<uint8_t> sharedList(uint64_t levels, Widths widths = {}) {
    std::vector<std::vector<uint8_t>> objects;
    for (uint64_t i = 0; i + 1 < levels; ++i) objects.push_back(arrayObject({i + 1, i + 1}, widths.reference, widths.count));
    objects.push_back({0x10, 0x07});
    return binaryList(objects, widths.reference, widths.offset);
}

/// One array holding count references to the integer 7.
inline std::vector<uint8_t> wideList(uint64_t count) {
    return binaryList({arrayObject(std::vector<uint64_t>(count, 1), 1), {0x10, 0x07}}, 1, 4);
}

/// 15 arrays, each holding the next twice, the last a UTF-16 string of 256 CJK characters: 617
/// bytes that read as 32,768 copies of the string's 768 bytes of UTF-8.
inline std::vector<uint8_t> sharedCjkStringList() {
    std::vector<std::vector<uint8_t>> objects;
    for (uint64_t i = 0; i < 15; ++i) objects.push_back(arrayObject({i + 1, i + 1}, 1));
    objects.push_back(utf16Object(cjkUnits(256)));
    return binaryList(objects);
}

/// A save's worth of bytes (62,641): one dictionary of 60 keys of 512 CJK characters each,
/// held 273 times by the top array: 16,380 keys of 1,536 bytes of UTF-8 once read.
inline std::vector<uint8_t> sharedKeysList() {
    std::vector<uint64_t> references(60);
    for (uint64_t i = 0; i < 60; ++i) references[i] = 3 + i;
    references.insert(references.end(), 60, 2);
    std::vector<std::vector<uint8_t>> objects = {arrayObject(std::vector<uint64_t>(273, 1), 2),
                                                 containerObject(0xD, 60, references, 2), {0x10, 0x07}};
    const std::vector<uint16_t> text = cjkUnits(60 + 512);
    for (size_t i = 0; i < 60; ++i) objects.push_back(utf16Object({text.begin() + i, text.begin() + i + 512}));
    return binaryList(objects, 2, 2);
}

/// An XML list of one array holding count trues: count + 1 values in seven bytes a value.
inline std::string wideXmlList(uint64_t count) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>";
    text.reserve(text.size() + 7 * count + 32);
    for (uint64_t i = 0; i < count; ++i) text += "<true/>";
    return text + "</array></plist>";
}

/// A list named for what it is made of, made when asked for: some take megabytes.
struct NamedList {
    const char* name;
    std::vector<uint8_t> (*make)();
    const char* refusal;  ///< why a reader that reads it refuses it
};
/// A test case's parameter by its name.
inline void PrintTo(const NamedList& list, std::ostream* out) { *out << list.name; }

/// Lists of forms no writer makes (references, offsets and counts wider than eight bytes, the
/// deep ones a megabyte of levels, the shared ones gigabytes once read) and XML of 16 MB of
/// values (2.4 million trues): each refused at once, whatever it would read as.
inline std::vector<NamedList> outlandishLists() {
    return {
        {"DeepWithNineByteReferences", [] { return deepList(100000, {9, 4}); }, "a malformed binary list"},
        {"DeepWithNineByteOffsets", [] { return deepList(100000, {4, 9}); }, "a malformed binary list"},
        {"SharedWithNineByteReferences", [] { return sharedList(24, {9, 2}); }, "a malformed binary list"},
        {"SharedWithSixteenByteCounts", [] { return sharedList(24, {1, 2, 16}); }, "a malformed binary list"},
        {"SixteenMegabytesOfXml",
         [] {
             const std::string xml = wideXmlList((16u << 20) / 7);
             return std::vector<uint8_t>(xml.begin(), xml.end());
         },
         "more than 16 MB once read"},
    };
}

/// Why a reader of files of at most maxBytes refuses bytes, made by list: the file's size, or
/// else the list's own fault.
inline std::string refusalOf(const NamedList& list, const std::vector<uint8_t>& bytes,
                                                   uint64_t maxBytes) {
    return bytes.size() > maxBytes ? "larger than " + std::to_string(maxBytes) + " bytes" : list.refusal;
}

}  // namespace plisttest
