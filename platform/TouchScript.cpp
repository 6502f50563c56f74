/*
 * Parses touch-script text into ScriptedTouch events in file order, one per line that is neither
 * blank nor a '#' comment, and stops at the first malformed line with a message naming that line.
 */
#include "platform/TouchScript.h"

// STD
#include <sstream>

namespace platform {

std::optional<std::vector<ScriptedTouch>> parseTouchScript(const std::string& text, std::string& error) {
    std::vector<ScriptedTouch> events;
    std::istringstream lines(text);
    std::string line;
    // number counts every line read, including skipped blank and comment lines, so an error names
    // the line as it stands in the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream fields(line);
        // Read as signed so that a negative frame parses and is rejected by the frame < 0 check,
        // instead of landing in the unsigned field.
        long long frame = -1;
        std::string kind;
        ScriptedTouch event;
        std::string rest;
        // The line must give four fields and nothing after them: "12 down 40 80" passes, but "12
        // down 40 80 # tap" fails because reading rest succeeds.
        if (!(fields >> frame >> kind >> event.location.x >> event.location.y) || frame < 0 || (fields >> rest)) {
            error = "line " + std::to_string(number) + ": expected 'FRAME down|move|up X Y'";
            return std::nullopt;
        }
        if (kind == "down") event.phase = TouchPhase::Began;
        else if (kind == "move") event.phase = TouchPhase::Moved;
        else if (kind == "up") event.phase = TouchPhase::Ended;
        else {
            error = "line " + std::to_string(number) + ": unknown event '" + kind + "'";
            return std::nullopt;
        }
        // Frames are kept as written; nothing checks that they increase.
        event.frame = uint64_t(frame);
        events.push_back(event);
    }
    return events;
}

}  // namespace platform
