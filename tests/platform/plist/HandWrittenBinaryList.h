#pragma once
// Binary property lists written by hand, for what our own writer never makes: strings that
// are not UTF-8, objects that refer to themselves, NaN dates.

// STD
#include <cstdint>
#include <vector>

namespace plisttest {

/// "bplist00", the objects in order (object 0 is the top one), the offset table and the
/// trailer, with one-byte offsets and references: fewer than 256 bytes of objects.
inline std::vector<uint8_t> binaryList(const std::vector<std::vector<uint8_t>>& objects) {
    std::vector<uint8_t> bytes = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<uint8_t> offsets;
    for (const std::vector<uint8_t>& object : objects) {
        offsets.push_back(uint8_t(bytes.size()));
        bytes.insert(bytes.end(), object.begin(), object.end());
    }
    const uint8_t table = uint8_t(bytes.size());
    bytes.insert(bytes.end(), offsets.begin(), offsets.end());
    // Offset size 1, reference size 1, the object count, top object 0, the table's offset.
    const std::vector<uint8_t> trailer = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, uint8_t(objects.size()),
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, table};
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    return bytes;
}

}  // namespace plisttest
