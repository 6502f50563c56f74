#pragma once
// The bounds on a read's depth and values (PropertyList::kMaxDepth, kMaxValues), tested here
// alone: the builder (ListBuilder.h) and the XML markup (XmlListMarkup.h), which stops a parse
// where the builder would, each count through one, so a bound cannot differ between them; values
// known ahead (a container's slots, a binary list's objects) are tested here as well, through
// the builder's. Inline: both test it at every value.

// STD
#include <cstddef>
#include <cstdint>

// Platform
#include "platform/PropertyList.h"
#include "platform/plist/ReadFault.h"

namespace platform::plist {

/// The most containers open at once: the top one and kMaxDepth levels below it (the deepest
/// holds nothing, its values being past the depth).
inline constexpr size_t kMaxOpen = size_t(PropertyList::kMaxDepth) + 1;

class ReadBounds {
public:
    /// Counts a value, a key or a container starting inside open containers; the fault of the
    /// first past a bound.
    Fault admit(size_t open) {
        if (open > size_t(PropertyList::kMaxDepth)) [[unlikely]]
            return Fault::TooDeep;
        if (++_values > PropertyList::kMaxValues) [[unlikely]]
            return Fault::TooManyValues;
        return Fault::None;
    }
    /// The fault of count values more coming, or count pairs of a key and a value, known ahead
    /// (each is counted again as it comes); asked while within the bound.
    Fault roomFor(uint64_t count, bool pairs = false) const {
        return count > (PropertyList::kMaxValues - _values) >> pairs ? Fault::TooManyValues : Fault::None;
    }

private:
    uint32_t _values = 0;  // each key counted as one
};

}  // namespace platform::plist
