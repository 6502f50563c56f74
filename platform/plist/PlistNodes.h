#pragma once
// libplist's nodes as our code handles them: owners that free them, the children of a
// container in order, and the values its accessors cannot hand out whole. Integers of 2^63
// and above come out as int64, so they go through libplist's XML text; dates come out as
// int32 seconds (NaN and far dates wrapped or lost), so they go through its binary form,
// which holds the stored double.

// STD
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// libplist
#include <plist/plist.h>

namespace platform::plist {

struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistOwner = std::unique_ptr<void, PlistFree>;

/// What libplist hands out with malloc: copied texts and iterators.
struct MallocFree {
    void operator()(void* memory) const { free(memory); }
};
using CharsOwner = std::unique_ptr<char, MallocFree>;

/// The elements of an array or the entries of a dictionary in order, through libplist's
/// iterators: its lists are linked, so reading item i by index walks from the first each time.
class Children {
public:
    /// Any other kind of node has no children.
    explicit Children(plist_t container);
    /// The next element or entry's value; nullptr after the last. With key, a dictionary
    /// entry's key is copied there (libplist asserts on a key holding a NUL: check first).
    plist_t next(CharsOwner* key = nullptr);
    bool ofDictionary() const { return _dictionary; }

private:
    plist_t _container;
    bool _dictionary;
    std::unique_ptr<void, MallocFree> _iterator;
};

/// libplist's own XML text of one node (what lies between its tags).
std::string nodeText(plist_t node);
/// The node libplist makes of one XML element, the way back for the same values; nullptr when it makes none.
plist_t nodeFromText(const std::string& element);

/// The seconds since the reference date a date node holds, bit for bit (NaN included).
double dateSinceReference(plist_t node);
/// A date node holding exactly sinceReference (any double); nullptr when libplist makes none.
plist_t newDateNode(double sinceReference);

}  // namespace platform::plist
