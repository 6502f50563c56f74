#pragma once
// What a list must pass before libplist may read it or our code reads libplist's tree:
// libplist recurses without bound and aborts on strings holding a NUL.

// STD
#include <cstddef>
#include <cstdint>

// libplist
#include <plist/plist.h>

namespace platform::plist {

// Deeper nesting than any list we read; refusing it keeps the conversion's recursion bounded.
constexpr int kMaxDepth = 256;

/// False when the XML text opens arrays or dictionaries deeper than kMaxDepth.
bool xmlNestingWithin(const char* text, size_t length);
/// True when a binary list has a string object with a NUL.
bool binaryListHasNulInString(const uint8_t* bytes, size_t length);
/// True when some string or key of the tree holds a NUL (only for trees within kMaxDepth).
bool listHoldsNul(plist_t root);
/// Whether nothing lies deeper than kMaxDepth below node.
bool nestingWithin(plist_t node, int depth);

}  // namespace platform::plist
