// Keyed archives: every decoder operation on every key and object the archive holds.

// STD
#include <span>

// Platform
#include "platform/KeyedArchive.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Runs every decoding operation on each key the plain list shows for this object, then descends
// into nested objects, pairing each child decoder with the matching "$fields" of the plain list.
void readAll(const platform::KeyedUnarchiver& decoder, const platform::PropertyList& fields, int depth) {
    for (const std::string& key : fields.keys()) {
        (void)decoder.containsValueForKey(key);
        (void)decoder.decodeBytesForKey(key);
        (void)decoder.decodeFloatForKey(key);
        (void)decoder.decodeDoubleForKey(key);
        (void)decoder.decodeIntForKey(key);
        (void)decoder.decodeInt64ForKey(key);
        (void)decoder.decodeBoolForKey(key);
        (void)decoder.decodeStringForKey(key);
        // Past depth 16 only the scalar reads run, which bounds the recursion however deeply the
        // archive nests.
        if (depth > 16) continue;
        if (auto object = decoder.decoderForObject(key, "GameStatus"))
            readAll(*object, fields[key]["$fields"], depth + 1);
        // Counts the elements so each decoder reads the keys of the array entry at the same
        // position.
        size_t index = 0;
        for (const platform::KeyedUnarchiver& element : decoder.decodersForObjects(key)) {
            (void)element.archivedClassName();
            readAll(element, fields[key][index++]["$fields"], depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    const auto top = platform::KeyedUnarchiver::forReadingWithData(std::span(data, size), "fuzz");
    if (!top) return 0;
    // The same bytes, parsed as a plain list, supply the key names the decoder is asked about,
    // starting from the "$top" dictionary.
    const platform::PropertyList root = platform::PropertyList::fromMemory(data, size, "fuzz");
    readAll(*top, root["$top"], 0);
    return 0;
}
