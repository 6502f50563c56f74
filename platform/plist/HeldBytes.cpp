#include "platform/plist/HeldBytes.h"

// STD
#include <cstring>

// Platform
#include "platform/plist/Utf8Text.h"

namespace platform::plist {

namespace {

// libplist's XML writer starts from a buffer of whole 4 KB pages holding its estimate of the
// text (the prolog, the tags and the characters) and grows it a page or more at a time.
constexpr uint64_t kXmlWriterBytes = 2 * 4096;

// What asUtf8 allocates for text: the bytes themselves when they are UTF-8, else two a byte.
uint64_t convertedCapacity(const StoredText& text) {
    return text.utf8Size == text.size ? text.size : 2 * text.size;
}

// The largest copy made of text while it alone is read, whether a string or a key: the key
// libplist hands out and ours made of it (more than a reader's copy of a string), or the key's
// XML text.
uint64_t momentOf(const StoredText& text) {
    return std::max(text.size + convertedCapacity(text), text.size + text.entityBytes + kXmlWriterBytes);
}

}  // namespace

// Entities are rare in text: each is found with memchr, which skips the rest many bytes at a time.
uint64_t entityBytes(std::string_view text) {
    uint64_t bytes = 0;
    if (text.empty()) return bytes;  // memchr takes no null pointer
    for (const char c : {'<', '>', '&'}) {
        const char* const end = text.data() + text.size();
        for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, c, size_t(end - at)))); ++at)
            bytes += entityBytes(c);
    }
    return bytes;
}

StoredText storedText(std::string_view bytes) { return {bytes.size(), asUtf8Size(bytes), entityBytes(bytes)}; }

// libplist's copy is counted as UTF-8, as the settings' rewrite at launch holds it beside ours.
Held heldByString(const StoredText& text) {
    return {kValueBytes + text.utf8Size + convertedCapacity(text), momentOf(text)};
}

Held heldByKey(const StoredText& text) {
    const uint64_t readAsLatin1 = text.utf8Size == text.size ? 0 : text.size + text.utf8Size;
    return {kValueBytes + text.size + 2 * text.utf8Size + readAsLatin1, momentOf(text)};
}

Held heldByData(uint64_t size) { return {kValueBytes + 2 * size, size}; }

}  // namespace platform::plist
