/*
 * Builds the line from the key and the first index, then the extra count when there are several.
 * Four entries from index 2 read "2 and 3 more".
 */
#include "platform/EntryTally.h"

namespace platform {

std::string EntryTally::said(std::string_view list, std::string_view one, std::string_view several) const {
    std::string line(list);
    line += ' ' + std::to_string(_first);
    if (_count > 1) line += " and " + std::to_string(_count - 1) + " more";
    line += ' ';
    line += _count > 1 ? several : one;
    return line;
}

}  // namespace platform
