/*
 * Builds a "<reader>: " or "<reader>: in '<path>', " prefix once, appends mends behind it, and
 * logs the line at destruction only when something was appended past that prefix.
 */
#include "platform/MendedFileLine.h"

// Platform
#include "platform/Log.h"

namespace platform {

MendedFileLine::MendedFileLine(std::string_view reader, std::string_view path) : _line(reader) {
    _line += ": ";
    if (!path.empty()) {
        _line += "in '";
        _line += path;
        _line += "', ";
    }
    _mendsFrom = _line.size();
}

MendedFileLine::~MendedFileLine() {
    if (_line.size() > _mendsFrom) logLine("%s", _line.c_str());
}

void MendedFileLine::add(std::string_view mend) {
    if (mend.empty()) return;
    // The separator goes only between two mends, never straight after the prefix.
    if (_line.size() > _mendsFrom) _line += "; ";
    _line += mend;
}

}  // namespace platform
