// PropertyList's reading and writing on libplist. Every list is checked (platform/plist/
// PlistChecks.h) before libplist parses it and before our code reads libplist's tree.

// STD
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// libplist
#include <plist/plist.h>

// Platform
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/plist/PlistChecks.h"
#include "platform/plist/PlistNodes.h"

namespace platform {

using namespace plist;

// Conversion between libplist nodes and our value tree.
struct PropertyListCodec {
    static PropertyList fromNode(plist_t node) {
        switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            PropertyList dictionary = PropertyList::newDictionary();
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            for (;;) {
                char* rawKey = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, iter, &rawKey, &item);
                CharsOwner key(rawKey);
                if (!item) break;
                dictionary.set(key ? key.get() : "", fromNode(item));
            }
            free(iter);
            return dictionary;
        }
        case PLIST_ARRAY: {
            PropertyList array = PropertyList::newArray();
            uint32_t count = plist_array_get_size(node);
            for (uint32_t i = 0; i < count; ++i) array.append(fromNode(plist_array_get_item(node, i)));
            return array;
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            // Unlike plist_get_string_val, this accessor does not assert on a NUL inside.
            const char* text = plist_get_string_ptr(node, nullptr);
            return PropertyList::ofString(text ? text : "");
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
            return PropertyList::ofData(begin ? std::vector<uint8_t>(begin, begin + length) : std::vector<uint8_t>());
        }
        case PLIST_DATE: {
            int32_t seconds = 0, microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            double whole = 0.0;
            if (parseDateText(nodeText(node), whole) && !dateFitsSeconds(whole - kReferenceDateSince1970))
                return PropertyList::ofDate(whole);
            return PropertyList::ofDate(kReferenceDateSince1970 + seconds + microseconds / 1e6);
        }
        default:
            return {};
        }
    }

    static plist_t toNode(const PropertyList& value) {
        return std::visit(
            [](const auto& v) -> plist_t {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, PropertyList::Dictionary>) {
                    plist_t node = plist_new_dict();
                    for (size_t i = 0; i < v.keys.size(); ++i) {
                        plist_t item = toNode(v.values[i]);
                        if (item) plist_dict_set_item(node, v.keys[i].c_str(), item);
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
                    return plist_new_string(v.c_str());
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
                    double sinceReference = v.secondsSince1970 - kReferenceDateSince1970;
                    // Far dates keep whole seconds, all libplist's text form holds.
                    if (!dateFitsSeconds(sinceReference) && std::abs(sinceReference) < kTextDateLimit)
                        return nodeFromText("<date>" + dateText(v.secondsSince1970) + "</date>");
                    // libplist's accessor holds whole seconds in 32 bits: clamp the rest (NaN to
                    // the reference date) before converting, never convert out of range.
                    if (std::isnan(sinceReference)) sinceReference = 0.0;
                    sinceReference = std::clamp(sinceReference, double(std::numeric_limits<int32_t>::min()),
                                                double(std::numeric_limits<int32_t>::max()));
                    double whole = std::floor(sinceReference);
                    return plist_new_date(static_cast<int32_t>(whole),
                                          static_cast<int32_t>(std::lround((sinceReference - whole) * 1e6)));
                } else {
                    return nullptr;  // none: left out of its container
                }
            },
            value._value);
    }
};

PropertyList PropertyList::fromMemory(const void* bytes, size_t length, const std::string& origin) {
    if (!bytes || length == 0 || length > kMaxBytes) {
        logLine("PropertyList: no property list in '%s' (%zu bytes)", origin.c_str(), length);
        return {};
    }
    // No XML text may hold a NUL, and no binary string: libplist would cut the string short.
    const bool binary = length >= 8 && std::memcmp(bytes, "bplist00", 8) == 0;
    if (binary ? binaryListHasNulInString(static_cast<const uint8_t*>(bytes), length)
               : std::memchr(bytes, 0, length) != nullptr) {
        logLine("PropertyList: cannot parse '%s' (a string holds a NUL character)", origin.c_str());
        return {};
    }
    if (!binary && !xmlNestingWithin(static_cast<const char*>(bytes), length)) {
        logLine("PropertyList: nesting deeper than %d in '%s'", kMaxDepth, origin.c_str());
        return {};
    }
    plist_t raw = nullptr;
    plist_from_memory(static_cast<const char*>(bytes), static_cast<uint32_t>(length), &raw);
    PlistOwner root(raw);
    if (!root) {
        logLine("PropertyList: cannot parse '%s'", origin.c_str());
        return {};
    }
    // Both checked before any key or string is read; the conversion's recursion stays bounded.
    if (!nestingWithin(root.get(), 0)) {
        logLine("PropertyList: nesting deeper than %d in '%s'", kMaxDepth, origin.c_str());
        return {};
    }
    // What the scan above cannot see.
    if (listHoldsNul(root.get())) {
        logLine("PropertyList: cannot parse '%s' (a string holds a NUL character)", origin.c_str());
        return {};
    }
    return PropertyListCodec::fromNode(root.get());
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
