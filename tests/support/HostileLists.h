#pragma once
// Lists a hostile disk can put in place of a data file, each under the data files' cap (1 MB),
// aimed at what costs a reader and a writer of lists time or memory: hash tables and key
// lookups, repeated keys, entities, nesting, attributes, comments and open tags the XML parser
// must read, many small containers, sharing that a read expands, text near the held limit that
// the settings' rewrite writes back, and the sorts that index keys and share equal values. The
// game reads each in about the time and memory of a normal launch: those within the limits
// whole, the others refused in one line (scripts/profile-data-files measures them, the e2e
// tests launch on them). Header-only and free of GoogleTest: tools/hostile-lists builds on it.

// STD
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Test support
#include "tests/support/HandWrittenBinaryList.h"

namespace plisttest {

/// A list named for what it is made of, made when asked for.
struct HostileList {
    std::string name;
    std::function<std::vector<uint8_t>()> make;
    /// Why the reader refuses it; empty when it is read (within every limit).
    std::string refusal = "";
    /// Whether it repeats a key in a dictionary, whose last value its read keeps (one line, not a refusal).
    bool repeatsAKey = false;
};

/// What an XML list holds in its top dictionary, as text.
inline std::vector<uint8_t> xmlDictionary(const std::string& entries) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + entries +
                             "</dict>\n</plist>\n";
    return {text.begin(), text.end()};
}

/// count keys of six letters and digits whose djb2 hash (h = 33 h + c from 5381) falls in one
/// of 4,096 buckets, as some hash tables file keys.
inline std::vector<std::string> keysOfOneBucket(size_t count) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr size_t kLetters = sizeof kAlphabet - 1;
    std::vector<std::string> keys;
    // Four letters chosen, the fifth tried, the sixth solved for the bucket.
    for (size_t prefix = 0; keys.size() < count; ++prefix) {
        std::string key;
        uint32_t hash = 5381;
        for (size_t i = 0, rest = prefix; i < 4; ++i, rest /= kLetters) {
            key += kAlphabet[rest % kLetters];
            hash = hash * 33 + uint8_t(key.back());
        }
        for (const char fifth : std::string(kAlphabet, kLetters)) {
            const uint32_t sixth = (0u - ((hash * 33 + uint8_t(fifth)) * 33)) % 4096;
            if (sixth < 128 && std::string_view(kAlphabet, kLetters).find(char(sixth)) != std::string_view::npos)
                keys.push_back(key + fifth + char(sixth));
            if (keys.size() == count) break;
        }
    }
    return keys;
}

/// A binary list of a top dictionary whose keys are keys, each holding true.
inline std::vector<uint8_t> binaryDictionaryOfKeys(const std::vector<std::string>& keys) {
    const uint64_t count = keys.size();
    std::vector<uint64_t> references;
    for (uint64_t i = 0; i < count; ++i) references.push_back(2 + i);
    references.insert(references.end(), count, 1);
    std::vector<std::vector<uint8_t>> objects = {containerObject(0xD, count, references, 2), {0x09}};
    for (const std::string& key : keys) objects.push_back(asciiObject(key));
    return binaryList(objects, 2, 4);
}

/// count copies of text, one after another.
inline std::string repeated(const std::string& text, size_t count) {
    std::string out;
    out.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i) out += text;
    return out;
}

/// Every hostile list, in the order the tools write them.
inline std::vector<HostileList> hostileDataLists() {
    constexpr size_t kCap = 1 << 20;  // platform::kMaxStoredDictionaryBytes
    return {
        // A hash table of 4,096 buckets walks one bucket on every insert: 32,767 keys in one
        // cost a read and each rewrite minutes. Ours are sorted once.
        {"KeysOfOneHashBucket",
         [] {
             std::string entries;
             for (const std::string& key : keysOfOneBucket(32767)) entries += "<key>" + key + "</key><true/>";
             return xmlDictionary(entries);
         }},
        {"BinaryKeysOfOneHashBucket", [] { return binaryDictionaryOfKeys(keysOfOneBucket(32767)); }},
        // A key set again and again: each repeat replaced the value found by a walk of the rest.
        {"RepeatsOfOneKey", [=] { return xmlDictionary(repeated("<key>FixedColor</key><string>0123456789</string>", 16383)); },
         "", true},
        // Keys that differ only in their last bytes: each comparison of the sort reads them whole.
        {"KeysOfOneLongPrefix",
         [=] {
             std::string entries;
             const std::string prefix(190, 'k');
             for (int i = 0; i < 4500; ++i) entries += "<key>" + prefix + std::to_string(1000000 + i) + "</key><true/>";
             return xmlDictionary(entries);
         }},
        // A megabyte of entities in one string, each read where it stands.
        {"OneStringOfEntities",
         [=] { return xmlDictionary("<key>k</key><string>" + repeated("&lt;", (kCap - 200) / 4) + "</string>"); }},
        {"OneStringOfCharacterReferences",
         [=] { return xmlDictionary("<key>k</key><string>" + repeated("&#x4E00;", (kCap - 200) / 8) + "</string>"); }},
        // Markup that holds no value, each as long as the cap allows.
        {"OneLongComment", [=] { return xmlDictionary("<!--" + std::string(kCap - 200, 'c') + "-->"); }},
        {"AttributesOnTheWrapper",
         [=] {
             std::string attributes;
             for (int i = 0; attributes.size() < kCap - 200; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
             const std::string text = "<plist" + attributes + "><dict/></plist>";
             return std::vector<uint8_t>(text.begin(), text.end());
         }},
        {"NestedPastTheDepthLimit",
         [=] {
             const std::string text = "<plist>" + repeated("<array>", (kCap - 16) / 7);
             return std::vector<uint8_t>(text.begin(), text.end());
         },
         "nesting deeper than 256"},
        // The most values a list holds, each a container of its own: nodes and their slots.
        {"EmptyDictionaries",
         [=] { return xmlDictionary("<key>k</key><array>" + repeated("<dict/>", 65533) + "</array>"); }},
        {"OneEmptyDictionaryHeld65400Times",
         [] {
             return binaryList({containerObject(0xD, 1, {1, 2}, 1), asciiObject("k"),
                                arrayObject(std::vector<uint64_t>(65400, 3), 1), containerObject(0xD, 0, {}, 1)},
                               1, 4);
         }},
        {"SmallDictionaries",
         [=] { return xmlDictionary("<key>k</key><array>" + repeated("<dict><key>a</key><true/></dict>", 21844) + "</array>"); }},
        // As many values as allowed, every one a string of its own for the writer to sort.
        {"DistinctStrings",
         [] {
             std::vector<uint64_t> references;
             std::vector<std::vector<uint8_t>> objects = {containerObject(0xD, 1, {1, 2}, 2), asciiObject("k"), {}};
             for (uint64_t i = 0; i < 65532; ++i) {
                 references.push_back(3 + i);
                 objects.push_back(asciiObject(std::to_string(10000000 + i * 7919)));
             }
             objects[2] = arrayObject(references, 2);
             return binaryList(objects, 2, 4);
         }},
        // Text held just within the limit, once read: the settings' rewrite writes it back.
        {"CjkStringHeldNearTheLimit",
         [] {
             return binaryList({containerObject(0xD, 1, {1, 2}, 2), asciiObject("k"),
                                arrayObject(std::vector<uint64_t>(3150, 3), 2), utf16Object(cjkUnits(1000))},
                               2, 4);
         }},
        {"CjkStringHeldPastTheLimit",
         [] {
             return binaryList({containerObject(0xD, 1, {1, 2}, 2), asciiObject("k"),
                                arrayObject(std::vector<uint64_t>(3300, 3), 2), utf16Object(cjkUnits(1000))},
                               2, 4);
         },
         "more than 16 MB once read"},
        {"SharedPastTheValueLimit", [] { return sharedList(24); }, "more than 65536 values"},
        // A hand edit saved with a byte-order mark.
        {"ByteOrderMark", [] {
             std::vector<uint8_t> bytes = {0xEF, 0xBB, 0xBF};
             const std::vector<uint8_t> list = xmlDictionary("<key>FixedColor</key><true/>");
             bytes.insert(bytes.end(), list.begin(), list.end());
             return bytes;
         }},
        // Elements of no list kind left open inside a string: expat keeps a record of each open
        // tag, and the read stops at the first, before the rest cost anything.
        {"ElementsLeftOpenInAString",
         [=] { return xmlDictionary("<key>k</key><string>" + repeated("<a>", 330000)); },
         "not a property list"},
    };
}

}  // namespace plisttest
