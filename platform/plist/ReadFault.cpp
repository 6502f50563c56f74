/*
 * Turns each read fault into the words of the log line that refuses a list, the limits written out
 * as numbers.
 */
#include "platform/plist/ReadFault.h"

// Platform
#include "platform/PropertyList.h"

namespace platform::plist {

const char* describe(Fault fault) {
    switch (fault) {
    case Fault::TooDeep:
        return "nesting deeper than 256";
    case Fault::TooManyValues:
        return "more than 65536 values";
    case Fault::TooManyBytes:
        return "more than 16 MB once read";
    case Fault::Cycle:
        return "an object refers to itself";
    case Fault::NulInString:
        return "a string holds a NUL character";
    case Fault::MalformedBinary:
        return "a malformed binary list";
    case Fault::WideText:
        return "XML text in UTF-16 or UTF-32, not UTF-8";
    case Fault::NotAList:
        return "not a property list";
    case Fault::None:
        break;
    }
    // Fault::None, which refuses nothing, falls through to an empty string.
    return "";
}
// Fails the build if a limit changes while the words above still name the old number.
static_assert(PropertyList::kMaxDepth == 256 && PropertyList::kMaxValues == 65536 &&
                  PropertyList::kMaxHeldBytes == 16 << 20,
              "describe() names the limits");

}  // namespace platform::plist
