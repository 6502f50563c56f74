#pragma once
// The count of an XML list before libplist 2.2 parses it. libplist builds every element it
// reads before anything can count its tree, and frees a tree by recursion, so the count must
// find where each tag, comment, instruction and declaration ends exactly where libplist does:
// a scan that parts from it even once can be stepped around, and what it skips libplist
// builds. So the scan takes libplist's parser's steps over the same bytes (quotes honoured
// where it honours them, `<?>` a whole instruction, a closing tag matched to the element it
// closes, a top value that ends the parse) and refuses the one form it does not follow.

// STD
#include <cstddef>
#include <cstdint>

// Platform
#include "platform/plist/PlistChecks.h"

namespace platform::plist {

/// What the scan of XML text found. For text it lets through, bounds on the tree libplist
/// builds of it.
struct XmlCount {
    Fault fault = Fault::None;
    uint32_t values = 0;  ///< elements that make a value or a key: at least the tree's values
    int depth = 0;        ///< the most arrays and dictionaries above one value: at least the tree's depth
};

/// The count of XML text, in one pass linear in its length, allocating nothing. Its fault:
/// UTF-16 or UTF-32 text (libplist reads UTF-8 alone), a NUL anywhere, more than kMaxValues
/// values or keys, arrays and dictionaries open deeper than kMaxDepth (each refused where
/// libplist would build the one past the limit), text on which libplist's parse fails or
/// finds no value (NotAList), a `<plist>` element that is not the first (MalformedXml).
/// What follows the end of the top value is never read, as libplist never reads it.
XmlCount countXmlText(const char* text, size_t length);

}  // namespace platform::plist
