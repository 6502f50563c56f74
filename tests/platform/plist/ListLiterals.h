#pragma once
// Lists a test writes out in place: containers of the values given, and values only a read
// makes (an integer of 2^63 and above, a date by its seconds since 2001).

// STD
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// Glintor
#include "platform/PropertyList.h"
#include "platform/plist/TreeAccess.h"

namespace plisttest {

inline platform::PropertyList arrayOf(std::vector<platform::PropertyList> items) {
    platform::PropertyList array = platform::PropertyList::newArray();
    for (platform::PropertyList& item : items) array.append(std::move(item));
    return array;
}

inline platform::PropertyList dictionaryOf(std::initializer_list<std::pair<const char*, platform::PropertyList>> entries) {
    platform::PropertyList dictionary = platform::PropertyList::newDictionary();
    for (const auto& [key, value] : entries) dictionary.set(key, value);
    return dictionary;
}

inline platform::PropertyList largeInteger(uint64_t value) { return platform::plist::TreeAccess::make<uint64_t>(value); }

inline platform::PropertyList dateSinceReference(double seconds) {
    using platform::plist::TreeAccess;
    return TreeAccess::make<TreeAccess::Date>(TreeAccess::Date{seconds});
}

}  // namespace plisttest
