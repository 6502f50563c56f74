#pragma once
// What the readers and writers of lists see of a PropertyList beyond its public face: the
// stored value itself (integers of 2^63 and above, dates as the list holds them, text without
// a copy), and the containers, filled in place as a read builds them.

// STD
#include <utility>

// Platform
#include "platform/PropertyList.h"

namespace platform::plist {

struct TreeAccess {
    using Value = PropertyList::Value;
    using Dictionary = PropertyList::Dictionary;
    using Array = PropertyList::Array;
    using Date = PropertyList::Date;

    static const Value& value(const PropertyList& list) { return list._value; }
    static Value& value(PropertyList& list) { return list._value; }

    template <class T, class... Args>
    static PropertyList make(Args&&... args) {
        return PropertyList(std::in_place_type<T>, std::forward<Args>(args)...);
    }
};

}  // namespace platform::plist
