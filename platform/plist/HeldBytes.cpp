#include "platform/plist/HeldBytes.h"

// Platform
#include "platform/plist/Utf8Text.h"

namespace platform::plist {

uint64_t writtenTextBytes(std::string_view utf8) {
    if (isAscii(utf8)) return utf8.size();
    uint64_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<uint8_t>(c);
        // A lead byte starts a character: one UTF-16 unit, two for the four-byte ones.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return 2 * units;
}

}  // namespace platform::plist
