#pragma once
// Binary property lists written by hand, for what our own writer never makes: strings that
// are not UTF-8, objects that refer to themselves or are held by several containers, NaN
// dates, nesting and widths no real list has.

// STD
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plisttest {

/// value as a big-endian integer of size bytes, appended to out.
inline void appendBigEndian(std::vector<uint8_t>& out, uint64_t value, size_t size) {
    for (size_t i = size; i-- > 0;) out.push_back(uint8_t(value >> (8 * i)));
}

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

/// A container object of kind (0xA an array, 0xD a dictionary) with count elements or entries,
/// then the references (a dictionary's keys, then its values).
inline std::vector<uint8_t> containerObject(uint8_t kind, uint64_t count, const std::vector<uint64_t>& references,
                                            size_t referenceSize) {
    std::vector<uint8_t> object;
    if (count < 15) {
        object.push_back(uint8_t(kind << 4 | count));
    } else {
        // The count follows as a four-byte integer object.
        object = {uint8_t(kind << 4 | 0x0F), 0x12};
        appendBigEndian(object, count, 4);
    }
    for (uint64_t reference : references) appendBigEndian(object, reference, referenceSize);
    return object;
}

/// An array object holding the objects of the given indexes.
inline std::vector<uint8_t> arrayObject(const std::vector<uint64_t>& elements, size_t referenceSize) {
    return containerObject(0xA, elements.size(), elements, referenceSize);
}

/// A data object of length zero bytes.
inline std::vector<uint8_t> dataObject(uint64_t length) {
    std::vector<uint8_t> object = {0x4F, 0x12};
    appendBigEndian(object, length, 4);
    object.resize(object.size() + length);
    return object;
}

// The shapes no real list has, each reachable with little input: lists libplist once crashed,
// stalled or spent gigabytes on.

/// Arrays nested levels deep, each holding the next; the innermost holds the integer 7.
inline std::vector<uint8_t> deepList(uint64_t levels) {
    std::vector<std::vector<uint8_t>> objects;
    for (uint64_t i = 0; i < levels; ++i) objects.push_back(arrayObject({i + 1}, 4));
    objects.push_back({0x10, 0x07});
    return binaryList(objects, 4, 4);
}

/// levels objects, each an array holding the next twice, the last the integer 7: 2^(levels - 1)
/// integers once expanded.
inline std::vector<uint8_t> sharedList(uint64_t levels) {
    std::vector<std::vector<uint8_t>> objects;
    for (uint64_t i = 0; i + 1 < levels; ++i) objects.push_back(arrayObject({i + 1, i + 1}, 1));
    objects.push_back({0x10, 0x07});
    return binaryList(objects);
}

/// One array holding count references to the integer 7.
inline std::vector<uint8_t> wideList(uint64_t count) {
    return binaryList({arrayObject(std::vector<uint64_t>(count, 1), 1), {0x10, 0x07}}, 1, 4);
}

}  // namespace plisttest
