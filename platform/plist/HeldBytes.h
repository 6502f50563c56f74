#pragma once
// What reading a list holds at its peak, in bytes, counted as the read builds the list, alike
// for XML and binary (ListBuilder), and bounded by PropertyList::kMaxHeldBytes. A value costs
// its node in its container and its text or data on the heap, once for every container
// holding it (a read expands what a binary list shares), and what writing it back in binary
// holds (the settings are read and written again at launch): its object, its offset, a
// reference to it and the writer's record of it. Besides, for a moment, the value being read
// (text arriving in pieces, text or data a reader makes of it), a container's slots while they
// grow, and XML text as the parser buffers it. Heap blocks are counted as glibc's malloc takes
// them, each before it is taken.

// STD
#include <algorithm>
#include <cstdint>
#include <string_view>

// Platform
#include "platform/PropertyList.h"

namespace platform::plist {

/// A value's slot in its container's vector, or the top value.
constexpr uint64_t kNodeBytes = sizeof(PropertyList);

/// A heap block asked for size bytes, as malloc takes it: with its 8-byte header, in 16-byte
/// steps, at least 32.
constexpr uint64_t heapBytes(uint64_t size) {
    return size == 0 ? 0 : std::max<uint64_t>(32, (size + 8 + 15) / 16 * 16);
}
/// The heap a std::string of size bytes holds: none for the 15 it keeps in place.
constexpr uint64_t textBytes(uint64_t size) { return size <= 15 ? 0 : heapBytes(size + 1); }

/// What writing one value back in binary holds beyond its text or data: the writer's record of
/// it, its place in the walk and in the sort, and its object's marker, offset and a reference to
/// it, with the writer's vectors grown by doubling. Measured: 58 to 64 bytes a value for 65,533
/// empty dictionaries, 65,532 short strings or 21,844 dictionaries of one entry.
constexpr uint64_t kWrittenValueBytes = 80;
/// The bytes a string or key takes in the binary form: ASCII as it is, any other text as UTF-16.
uint64_t writtenTextBytes(std::string_view utf8);

/// What one value costs a read.
struct Held {
    uint64_t kept = 0;    ///< for the whole read, once for each container holding the value
    uint64_t moment = 0;  ///< besides, while this value alone is read
};

/// What a whole read holds: what its values keep, and the largest moment of one of them.
class HeldTotal {
public:
    void add(const Held& held) {
        _kept += held.kept;
        _moment = std::max(_moment, held.moment);
    }
    uint64_t bytes() const { return _kept + _moment; }

private:
    uint64_t _kept = 0;
    uint64_t _moment = 0;
};

}  // namespace platform::plist
