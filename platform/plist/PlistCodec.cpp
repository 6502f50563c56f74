// PropertyList's reading and writing on libplist. Every list is checked (platform/plist/
// PlistChecks.h) before libplist parses it and before our code reads libplist's tree.

// STD
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// libplist
#include <plist/plist.h>

// Platform
#include "platform/FileContents.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/plist/HeldBytes.h"
#include "platform/plist/PlistChecks.h"
#include "platform/plist/PlistNodes.h"
#include "platform/plist/PlistXmlScan.h"
#include "platform/plist/Utf8Text.h"

namespace platform {

using namespace plist;

// Conversion between libplist nodes and our value tree.
struct PropertyListCodec {
    // What the conversion of a list finds beside the values: the keys whose value it dropped,
    // for the one line that names them, and what the read holds (HeldBytes.h).
    struct Reading {
        size_t dropped = 0;
        std::string firstDropped;  // printable
        HeldTotal held;
        void drop(std::string_view key) {
            if (dropped++ == 0) firstDropped = printable(key);
        }
    };

    static PropertyList fromNode(plist_t node, Reading& reading) {
        const plist_type type = plist_get_node_type(node);
        // Text and data are counted below, with their bytes.
        if (type != PLIST_STRING && type != PLIST_KEY && type != PLIST_DATA) reading.held.add(kHeldByOtherValue);
        switch (type) {
        case PLIST_DICT:
            return dictionaryFromNode(node, reading);
        case PLIST_ARRAY: {
            PropertyList array = PropertyList::newArray();
            std::get<PropertyList::Array>(array._value).values.reserve(plist_array_get_size(node));
            Children elements(node);
            for (plist_t item = nullptr; (item = elements.next());) array.append(fromNode(item, reading));
            return array;
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            // Unlike plist_get_string_val, this accessor does not assert on a NUL inside.
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            const std::string_view stored = text ? std::string_view(text, length) : std::string_view();
            std::string converted = asUtf8(stored);
            reading.held.add(heldByString({stored.size(), converted.size(), entityBytes(stored)}));
            return PropertyList::ofString(std::move(converted));
        }
        case PLIST_UINT: {
            // libplist keeps every integer as 64 bits; negative ones come back two's-complement.
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            if (value >= uint64_t(1) << 63 && nodeText(node).rfind('-', 0) != 0)
                return PropertyList(std::in_place_type<uint64_t>, value);
            return PropertyList::ofInteger(static_cast<int64_t>(value));
        }
        case PLIST_UID: {
            uint64_t value = 0;
            plist_get_uid_val(node, &value);
            return PropertyList::ofInteger(static_cast<int64_t>(value));
        }
        case PLIST_REAL: {
            double value = 0.0;
            plist_get_real_val(node, &value);
            return PropertyList::ofReal(value);
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return PropertyList::ofBoolean(value != 0);
        }
        case PLIST_DATA: {
            char* raw = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &raw, &length);
            CharsOwner bytes(raw);
            const auto* begin = reinterpret_cast<const uint8_t*>(bytes.get());
            reading.held.add(heldByData(length));
            return PropertyList::ofData(begin ? std::vector<uint8_t>(begin, begin + length) : std::vector<uint8_t>());
        }
        case PLIST_DATE:
            return PropertyList(std::in_place_type<PropertyList::Date>, PropertyList::Date{dateSinceReference(node)});
        default:
            return {};
        }
    }

    // Two keys of a dictionary may read the same: one key twice, or a key that is not UTF-8,
    // read as Latin-1, beside its UTF-8 form ("\xE9" and "\xC3\xA9"). One value stays, the
    // first read, unless a later key was UTF-8 as it stood and the first was not.
    static PropertyList dictionaryFromNode(plist_t node, Reading& reading) {
        PropertyList dictionary = PropertyList::newDictionary();
        auto& fields = std::get<PropertyList::Dictionary>(dictionary._value);
        const uint32_t size = plist_dict_get_size(node);
        fields.keys.reserve(size);
        fields.values.reserve(size);
        fields.index.reserve(size);
        std::unordered_map<std::string, std::string> readAsLatin1;  // key → its bytes in the list
        Children entries(node);
        CharsOwner rawKey;
        for (plist_t item = nullptr; (item = entries.next(&rawKey));) {
            const std::string_view bytes = rawKey ? rawKey.get() : "";
            const bool utf8 = isUtf8(bytes);
            const std::string key = utf8 ? std::string(bytes) : asUtf8(bytes);
            reading.held.add(heldByKey({bytes.size(), key.size(), entityBytes(bytes)}));
            if (dictionary.contains(key)) {
                const auto held = readAsLatin1.find(key);
                if (!utf8 || held == readAsLatin1.end()) {
                    reading.drop(bytes);
                    // Converted all the same and let go, so that the read is counted as the walk
                    // of a binary list counts it; what it drops inside goes unsaid.
                    Reading letGo;
                    fromNode(item, letGo);
                    reading.held.add(letGo.held);
                    continue;
                }
                reading.drop(held->second);
                readAsLatin1.erase(held);
            } else if (!utf8) {
                readAsLatin1.emplace(key, bytes);
            }
            dictionary.set(key, fromNode(item, reading));
        }
        return dictionary;
    }

    static plist_t toNode(const PropertyList& value) {
        return std::visit(
            [](const auto& v) -> plist_t {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, PropertyList::Dictionary>) {
                    plist_t node = plist_new_dict();
                    for (size_t i = 0; i < v.keys.size(); ++i) {
                        plist_t item = toNode(v.values[i]);
                        if (item) plist_dict_set_item(node, asUtf8(v.keys[i]).c_str(), item);
                    }
                    return node;
                } else if constexpr (std::is_same_v<T, PropertyList::Array>) {
                    plist_t node = plist_new_array();
                    for (const PropertyList& element : v.values) {
                        plist_t item = toNode(element);
                        if (item) plist_array_append_item(node, item);
                    }
                    return node;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return plist_new_string(asUtf8(v).c_str());
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    return plist_new_uint(static_cast<uint64_t>(v));
                } else if constexpr (std::is_same_v<T, uint64_t>) {
                    return nodeFromText("<integer>" + std::to_string(v) + "</integer>");
                } else if constexpr (std::is_same_v<T, double>) {
                    return plist_new_real(v);
                } else if constexpr (std::is_same_v<T, bool>) {
                    return plist_new_bool(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                    return plist_new_data(reinterpret_cast<const char*>(v.data()), v.size());
                } else if constexpr (std::is_same_v<T, PropertyList::Date>) {
                    return newDateNode(v.sinceReference);
                } else {
                    return nullptr;  // none: left out of its container
                }
            },
            value._value);
    }
};

namespace {

PropertyList refused(std::string& refusal, std::string why) {
    refusal = std::move(why);
    return {};
}

}  // namespace

PropertyList PropertyList::fromMemory(const void* bytes, size_t length, const std::string& origin, std::string& refusal) {
    if (!bytes || length == 0) return refused(refusal, "empty");
    if (length > kMaxBytes) return refused(refusal, largerThan(kMaxBytes));
    const bool binary = length >= 8 && std::memcmp(bytes, "bplist00", 8) == 0;
    const Fault before = binary ? binaryListFault(static_cast<const uint8_t*>(bytes), length)
                                : countXmlText(static_cast<const char*>(bytes), length).fault;
    if (before != Fault::None) return refused(refusal, describe(before));
    plist_t raw = nullptr;
    plist_from_memory(static_cast<const char*>(bytes), static_cast<uint32_t>(length), &raw);
    PlistOwner root(raw);
    if (!root) return refused(refusal, describe(Fault::NotAList));
    // Checked before any key or string is read; the conversion's recursion stays bounded.
    if (const Fault fault = treeFault(root.get()); fault != Fault::None) return refused(refusal, describe(fault));
    PropertyListCodec::Reading reading;
    PropertyList list = PropertyListCodec::fromNode(root.get(), reading);
    // Counted as the walk counts a binary list before libplist parses it; an XML list is counted
    // only now, and holds no more than its text and its values allow.
    if (reading.held.bytes() > kMaxHeldBytes) return refused(refusal, describe(Fault::TooManyBytes));
    // A top value of no kind we read (libplist's null) is no list either.
    if (list.isNone()) return refused(refusal, describe(Fault::NotAList));
    if (reading.dropped > 0)
        logLine("PropertyList: in '%s', the key '%s' reads the same as another of its dictionary; its value is dropped%s",
                origin.c_str(), reading.firstDropped.c_str(),
                reading.dropped > 1 ? (", and " + std::to_string(reading.dropped - 1) + " more like it").c_str() : "");
    return list;
}

bool PropertyList::toBinary(std::vector<uint8_t>& out) const {
    out.clear();
    PlistOwner root(PropertyListCodec::toNode(*this));
    if (!root) {
        logLine("PropertyList: cannot write a none value");
        return false;
    }
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &raw, &length);
    CharsOwner bytes(raw);
    if (!bytes) {
        logLine("PropertyList: binary encoding failed");
        return false;
    }
    const auto* begin = reinterpret_cast<const uint8_t*>(bytes.get());
    out.assign(begin, begin + length);
    return true;
}

}  // namespace platform
