#pragma once
// Binary property lists ("bplist00") written from a tree: each container its own object, and
// each other value one object however often it occurs (strings and keys of one text share
// one), found by sorting the values, so that no list can make the writer slower than
// n log n. Objects are numbered in the order a depth-first walk first meets them, the top
// object 0; offsets and references take the fewest of 1, 2, 4 or 8 bytes that hold them.
// Strings that are all ASCII are written as ASCII, any other as UTF-16; text that is not UTF-8
// (a string set in memory) is written as its Latin-1 reading (Utf8Text.h). Two keys of one
// dictionary that would so read the same would read back as one entry: such a list is refused.
//
// A kept writer writes a list of up to kKeptValues values again without allocating once its
// scratch has grown to it; a larger list's scratch is let go after its write.

// STD
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Platform
#include "platform/PropertyList.h"
#include "platform/plist/TreeAccess.h"

namespace platform::plist {

class BinaryListWriter {
public:
    static constexpr size_t kKeptValues = 4096;

    BinaryListWriter();
    ~BinaryListWriter();
    BinaryListWriter(const BinaryListWriter&) = delete;
    BinaryListWriter& operator=(const BinaryListWriter&) = delete;

    /// The binary form of list into out, reusing its storage; false (out empty, one log line)
    /// for a none value, or a dictionary holding two keys that would read the same.
    bool write(const PropertyList& list, std::vector<uint8_t>& out);

private:
    struct Item;
    struct Pending;
    /// Lists the items of list; stops at a dictionary two of whose written keys would read the
    /// same, answering one of them (null when none does).
    const std::string* walk(const PropertyList& list);
    /// A key of dictionary another of its written keys would read the same as; null when none.
    const std::string* keyReadTwice(const TreeAccess::Dictionary& dictionary);
    /// Lets go of scratch grown past kKeptValues items.
    void letGoOfLargeScratch();
    void shareEqualValues();
    size_t objectSize(const Item& item, size_t referenceSize) const;
    static size_t textObjectSize(std::string_view text);
    static void appendText(std::vector<uint8_t>& out, std::string_view text);
    void appendObject(std::vector<uint8_t>& out, const Item& item, size_t referenceSize) const;
    void writeObjects(uint32_t objects, std::vector<uint8_t>& out);

    std::vector<Item> _items;            // the values and keys in the order of the walk
    std::vector<uint32_t> _childItems;   // each container's children's items, a run per container
    std::vector<Pending> _pending;       // what the walk meets next
    std::vector<uint32_t> _byValue;      // the items that are no containers, sorted by value
    std::vector<uint64_t> _offsets;      // of each object, in the output
    std::vector<const std::string*> _keysByReading;  // a dictionary's keys that are not ASCII, by reading
};

}  // namespace platform::plist
