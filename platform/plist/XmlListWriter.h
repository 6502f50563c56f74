#pragma once
// XML property lists written from a tree, laid out as Python's plistlib writes them: the
// declaration and DOCTYPE, a tab a level, empty containers as <array/> and <dict/>, data in
// base64 lines, reals as Python prints them, dates to the second in UTC; keys in the tree's order.
// Values of none inside containers are left out (an entry whole). A return is written "&#13;",
// which reads back as a return, where plistlib writes a line feed.

// STD
#include <string>

// Platform
#include "platform/PropertyList.h"

namespace platform::plist {

/// Appends the XML form of list to out; false, with why, for a none value or a value XML
/// cannot hold (a date of no calendar year from 1 to 9999, a control character in a string
/// or key other than tab, line feed or return, U+FFFE or U+FFFF).
bool writeXmlList(const PropertyList& list, std::string& out, std::string& why);

}  // namespace platform::plist
