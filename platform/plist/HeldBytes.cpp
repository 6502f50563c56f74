#include "platform/plist/HeldBytes.h"

namespace platform::plist {

uint64_t writtenTextBytes(std::string_view utf8) {
    uint64_t units = 0;
    bool ascii = true;
    for (const char c : utf8) {
        const auto byte = static_cast<uint8_t>(c);
        ascii &= byte < 0x80;
        // A lead byte starts a character: one UTF-16 unit, two for the four-byte ones.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return ascii ? utf8.size() : 2 * units;
}

}  // namespace platform::plist
