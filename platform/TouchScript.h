#pragma once
// Scripted touches for end-to-end runs: one event per line, "FRAME down|move|up X Y"
// with FRAME the presented-frame count at which it happens and X, Y in view points.
// Blank lines and lines starting with '#' are skipped. One scripted finger.

// STD
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Platform
#include "platform/Touch.h"

namespace platform {

struct ScriptedTouch {
    uint64_t frame = 0;
    TouchPhase phase = TouchPhase::Began;
    CGPoint location;
};

/// The events of text in file order; nothing (and error set to "line N: …") on a malformed line.
std::optional<std::vector<ScriptedTouch>> parseTouchScript(const std::string& text, std::string& error);

}  // namespace platform
