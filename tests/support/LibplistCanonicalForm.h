#pragma once
// libplist's tree in the lines of ListCanonicalForm.h, at the grain libplist 2.2 hands values
// out (Grain::Libplist), for tests and fuzz targets that read a list with libplist beside ours.

// STD
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

// libplist
#include <plist/plist.h>

// Test support
#include "tests/support/ListCanonicalForm.h"

namespace plisttest {

/// A libplist tree, freed with its owner.
struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using OwnedPlist = std::unique_ptr<void, PlistFree>;

/// What libplist reads of XML text; null when it refuses it.
inline OwnedPlist libplistFromXml(std::string_view text) {
    plist_t node = nullptr;
    plist_from_xml(text.data(), uint32_t(text.size()), &node);
    return OwnedPlist(node);
}

inline void appendLibplistForm(plist_t node, std::string& out) {
    const auto text = [](char* owned) {
        std::string copy = owned ? owned : "";
        std::free(owned);
        return copy;
    };
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        out += "dict " + std::to_string(plist_dict_get_size(node)) + "\n";
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            out += "key " + hexOf(text(key)) + "\n";
            appendLibplistForm(value, out);
        }
        std::free(iter);
        return;
    }
    case PLIST_ARRAY: {
        const uint32_t size = plist_array_get_size(node);
        out += "array " + std::to_string(size) + "\n";
        for (uint32_t i = 0; i < size; ++i) appendLibplistForm(plist_array_get_item(node, i), out);
        return;
    }
    case PLIST_STRING: {
        char* value = nullptr;
        plist_get_string_val(node, &value);
        out += "string " + hexOf(text(value)) + "\n";
        return;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        out += "integer " + std::to_string(value) + "\n";
        return;
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        out += realLine(value) + "\n";
        return;
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        out += value ? "true\n" : "false\n";
        return;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        out += "data " + hexOf(std::string_view(bytes ? bytes : "", bytes ? size_t(length) : 0)) + "\n";
        return;
    }
    case PLIST_DATE:
        out += "date\n";
        return;
    default:
        out += "other\n";
        return;
    }
}

/// The canonical form of libplist's tree.
inline std::string libplistForm(plist_t node) {
    std::string out;
    appendLibplistForm(node, out);
    return out;
}

}  // namespace plisttest
