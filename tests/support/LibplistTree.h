#pragma once
// libplist (2.2) as a second reader of binary lists: its tree of a list, and where that tree
// differs from ours once libplist's ways are reconciled with ours:
// - an ASCII string keeps its bytes in libplist; ours reads bytes that are not UTF-8 as Latin-1,
//   so libplist's text is compared through that conversion (keys too);
// - a dictionary keeps every entry in libplist, a key twice included; ours keeps one entry per
//   key, in the first one's place: the keys compare in order of first appearance, and the values
//   of keys libplist holds once;
// - a UID is a UID in libplist and the integer it numbers in ours; sets are arrays in both;
// - an integer is its 64 bits in libplist (no sign, the low half of a 16-byte one) and a signed
//   or, from 2^63 on, unsigned integer in ours: the bits compare;
// - libplist's date accessor answers whole seconds and microseconds in 32 bits each, which
//   loses the fraction's sign and every date past 2038; its writer keeps the date's double, so
//   the date compares by the eight bytes libplist writes for it.
// Used by the binary-list tests and fuzz targets (which link libplist; the program does not).

// STD
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// libplist
#include <plist/plist.h>

// Glintor
#include "platform/PropertyList.h"
#include "platform/plist/Utf8Text.h"

namespace plisttest {

struct LibplistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
/// A libplist tree, freed with its owner.
using LibplistTree = std::unique_ptr<void, LibplistFree>;

/// libplist's tree of a binary list; null where libplist refuses it.
inline LibplistTree libplistRead(const uint8_t* bytes, size_t size) {
    plist_t tree = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes), uint32_t(size), &tree);
    return LibplistTree(tree);
}
inline LibplistTree libplistRead(const std::vector<uint8_t>& bytes) { return libplistRead(bytes.data(), bytes.size()); }

/// libplist's binary form of a tree.
inline std::vector<uint8_t> libplistWrite(plist_t tree) {
    char* bytes = nullptr;
    uint32_t size = 0;
    plist_to_bin(tree, &bytes, &size);
    std::vector<uint8_t> written(bytes, bytes + size);
    std::free(bytes);
    return written;
}

/// The seconds since 2001 a libplist date holds, exactly: the double its writer writes for it
/// alone (the date object right after the eight-byte header).
inline double libplistDateSince2001(plist_t date) {
    const std::vector<uint8_t> written = libplistWrite(date);
    uint64_t bits = 0;
    for (size_t i = 9; i < 17; ++i) bits = bits << 8 | written[i];
    return std::bit_cast<double>(bits);
}

/// Where libplist's tree differs from ours, as a path and the two values; empty when it does not.
inline std::string differenceFrom(const platform::PropertyList& ours, plist_t theirs, const std::string& path = "top") {
    using platform::PropertyList;
    using Kind = PropertyList::Kind;
    const auto differs = [&](const std::string& what) { return path + ": " + what; };
    const auto bitsOf = [](const PropertyList& integer) {
        const std::string decimal = integer.asString();
        return decimal[0] == '-' ? uint64_t(integer.asInteger()) : std::stoull(decimal);
    };
    switch (plist_get_node_type(theirs)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(theirs, &value);
        if (ours.kind() != Kind::Boolean || ours.asBool() != (value != 0)) return differs("libplist has a boolean " + std::to_string(value));
        return "";
    }
    case PLIST_UINT:
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_node_type(theirs) == PLIST_UINT ? plist_get_uint_val(theirs, &value) : plist_get_uid_val(theirs, &value);
        if (ours.kind() != Kind::Integer || bitsOf(ours) != value)
            return differs("libplist has the integer " + std::to_string(value) + ", ours " + ours.asString("no integer"));
        return "";
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(theirs, &value);
        const bool same = std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(ours.asReal()) ||
                          (std::isnan(value) && std::isnan(ours.asReal()));
        if (ours.kind() != Kind::Real || !same) return differs("libplist has the real " + std::to_string(value));
        return "";
    }
    case PLIST_DATE: {
        // Seconds since 1970 as ours answers them: the same sum of the same double.
        const double value = libplistDateSince2001(theirs) + 978307200.0;
        const bool same = value == ours.asDate() || (std::isnan(value) && std::isnan(ours.asDate(0.0)));
        if (ours.kind() != Kind::Date || !same) return differs("libplist has the date " + std::to_string(value));
        return "";
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(theirs, &length);
        const std::string value = platform::plist::asUtf8(std::string_view(text, length));
        if (ours.kind() != Kind::String || ours.asString() != value) return differs("libplist has the string '" + value + "'");
        return "";
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(plist_get_data_ptr(theirs, &length));
        if (ours.kind() != Kind::Data || ours.asData() != std::vector<uint8_t>(bytes, bytes + length))
            return differs("libplist has data of " + std::to_string(length) + " bytes");
        return "";
    }
    case PLIST_ARRAY: {
        const uint32_t size = plist_array_get_size(theirs);
        if (ours.kind() != Kind::Array || ours.size() != size)
            return differs("libplist has an array of " + std::to_string(size));
        // Walked in order: libplist finds an element by its index one sibling at a time.
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(theirs, &iterator);
        std::string difference;
        for (uint32_t i = 0; i < size && difference.empty(); ++i) {
            plist_t item = nullptr;
            plist_array_next_item(theirs, iterator, &item);
            difference = differenceFrom(ours[i], item, path + "[" + std::to_string(i) + "]");
        }
        std::free(iterator);
        return difference;
    }
    case PLIST_DICT: {
        std::vector<std::pair<std::string, plist_t>> entries;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(theirs, &iterator);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(theirs, iterator, &key, &value);
            if (!value) break;
            entries.emplace_back(platform::plist::asUtf8(key), value);
            std::free(key);
        }
        std::free(iterator);
        std::map<std::string, int> times;
        std::vector<std::string> keys;
        for (const auto& [key, value] : entries)
            if (times[key]++ == 0) keys.push_back(key);
        if (ours.kind() != Kind::Dictionary || ours.keys() != keys)
            return differs("libplist has a dictionary of " + std::to_string(keys.size()) + " keys");
        for (const auto& [key, value] : entries)
            if (times[key] == 1)
                if (std::string difference = differenceFrom(ours[key], value, path + "['" + key + "']"); !difference.empty())
                    return difference;
        return "";
    }
    case PLIST_KEY:
    case PLIST_NONE: break;
    }
    return differs("libplist has a node of no value");
}

}  // namespace plisttest
