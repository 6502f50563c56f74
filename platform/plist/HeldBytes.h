#pragma once
// What reading a list holds, in bytes, counted as the read builds the list, alike for XML and
// binary (ListBuilder), and bounded by PropertyList::kMaxHeldBytes at its peak. Two peaks are
// bounded, which never fall together:
// - while the list is read: the tree built so far, what the reader holds beside it now (as it
//   says: a parser's blocks, the text being read, text or data it makes for the value at hand)
//   and, for the instant it moves, a vector's old block beside its new one;
// - once it is read: the tree, and what writing it back in binary holds (the settings are read
//   and written again at launch): for each value its object, its offset, a reference to it and
//   the writer's record of it, and its text or data again.
// In the tree a value costs its node in its container and its text or data on the heap, once
// for every container holding it (a read expands what a binary list shares). A value the
// reader made and moves in takes its block from what the reader held beside the tree: it is
// held once, not twice. Heap blocks are counted as glibc's malloc takes them, each before it is
// taken.

// STD
#include <algorithm>
#include <cassert>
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
/// The heap a std::string of capacity bytes holds: none for the 15 it keeps in place.
constexpr uint64_t textBytes(uint64_t capacity) { return capacity <= 15 ? 0 : heapBytes(capacity + 1); }

/// What writing one value back in binary holds beyond its text or data: the writer's record of
/// it, its place in the walk and in the sort, and its object's marker, offset and a reference to
/// it, with the writer's vectors grown by doubling. Measured: 58 to 64 bytes a value for 65,533
/// empty dictionaries, 65,532 short strings or 21,844 dictionaries of one entry.
constexpr uint64_t kWrittenValueBytes = 80;
/// The bytes a string or key takes in the binary form: ASCII as it is, any other text as UTF-16.
uint64_t writtenTextBytes(std::string_view utf8);

/// What one value costs once it joins the tree.
struct Held {
    uint64_t tree = 0;     ///< in the tree, once for each container holding the value
    uint64_t written = 0;  ///< besides, while the tree is written back
};

/// What a read holds: the tree, what the reader holds beside it, and what writing the tree back
/// would hold besides. Each change answers the most held at once as it happens, while the list
/// is read or once it is written back: a read refuses at the first change past its bound.
class HeldTotal {
public:
    /// A value joins the tree. fromBeside of what it holds there the reader held beside the tree
    /// until now (text or data it made, moved in); moving is held for the instant it joins (its
    /// container's old slots).
    uint64_t join(const Held& value, uint64_t fromBeside, uint64_t moving) {
        assert(fromBeside <= _beside && "a value moved in was held beside the tree first");
        _tree += value.tree;
        _written += value.written;
        _beside -= fromBeside;
        return mostHeld(moving);
    }
    /// The reader holds bytes beside the tree from now on, and moving besides for the instant it
    /// changes to them (an old block beside the one that replaces it).
    uint64_t holdBeside(uint64_t bytes, uint64_t moving) {
        _beside = bytes;
        return mostHeld(moving);
    }

private:
    uint64_t mostHeld(uint64_t moving) const { return _tree + std::max(_beside + moving, _written); }

    uint64_t _tree = 0;
    uint64_t _written = 0;
    uint64_t _beside = 0;
};

}  // namespace platform::plist
