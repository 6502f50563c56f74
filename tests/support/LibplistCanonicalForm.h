#pragma once
// libplist (2.2) as a second reader of lists, XML and binary: its tree in the lines of
// ListCanonicalForm.h at Grain::Libplist, with libplist's ways reconciled with ours:
// - a binary list's ASCII string keeps its bytes in libplist; ours reads bytes that are not
//   UTF-8 as Latin-1, so libplist's text there, keys too, is written through that reading;
// - a binary list's dictionary keeps every entry in libplist, a key twice included; ours keeps
//   one entry per key, in the first one's place, holding the last one's value (ListBuilder.h), as
//   libplist's XML reader and plistlib keep it;
// - a UID is a UID in libplist and the integer it numbers in ours; sets are arrays in both;
// - libplist hands out an integer as its 64 bits (the low half of a 16-byte one) and keeps its
//   sign in the width it writes it back in, which tells a negative one from one of 2^63 and above;
// - libplist's date accessor answers whole seconds and microseconds in 32 bits each, which
//   loses the fraction's sign and every date past 2038; its writer keeps the date's double, so
//   the date is written as the eight bytes libplist writes for it.
// What libplist reads otherwise in XML alone (returns kept as they are, values' text in forms no
// writer makes, references left unread in the text of data, integers, reals and dates) is left to
// fuzz/xml_list_reader.cpp; its XML text is written as it holds it.
// Used by the list tests and fuzz targets (which link libplist; the program does not).

// STD
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// libplist
#include <plist/plist.h>

// Glintor
#include "platform/plist/Utf8Text.h"
#include "tests/support/ListCanonicalForm.h"

namespace plisttest {

struct LibplistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
/// A libplist tree, freed with its owner.
using LibplistTree = std::unique_ptr<void, LibplistFree>;

/// Which of libplist's readers reads a list.
enum class LibplistReader { Xml, Binary };

inline LibplistReader libplistReaderOf(const void* bytes, size_t size) {
    return plist_is_binary(static_cast<const char*>(bytes), uint32_t(size)) ? LibplistReader::Binary : LibplistReader::Xml;
}
inline LibplistReader libplistReaderOf(const std::vector<uint8_t>& bytes) { return libplistReaderOf(bytes.data(), bytes.size()); }

/// libplist's tree of a list, binary or XML; null where libplist refuses it.
inline LibplistTree libplistRead(const void* bytes, size_t size) {
    const auto* text = static_cast<const char*>(bytes);
    plist_t tree = nullptr;
    (libplistReaderOf(bytes, size) == LibplistReader::Binary ? plist_from_bin : plist_from_xml)(text, uint32_t(size), &tree);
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

inline void appendLibplistForm(plist_t node, LibplistReader reader, std::string& out) {
    const auto asOursReads = [&](std::string_view text) {
        return reader == LibplistReader::Binary ? platform::plist::asUtf8(text) : std::string(text);
    };
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        struct Entry {
            std::string key;  // as ours reads it
            plist_t value;
        };
        std::vector<Entry> kept;
        std::map<std::string, size_t> byKey;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            const std::string held = key ? key : "";
            std::free(key);
            if (!value) break;
            const auto [at, first] = byKey.try_emplace(asOursReads(held), kept.size());
            if (first)
                kept.push_back({at->first, value});
            else
                kept[at->second].value = value;
        }
        std::free(iterator);
        out += "dict " + std::to_string(kept.size()) + "\n";
        for (const Entry& entry : kept) {
            out += "key " + hexOf(entry.key) + "\n";
            appendLibplistForm(entry.value, reader, out);
        }
        return;
    }
    case PLIST_ARRAY: {
        const uint32_t size = plist_array_get_size(node);
        out += "array " + std::to_string(size) + "\n";
        // Walked in order: libplist finds an element by its index one sibling at a time.
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(node, &iterator);
        for (uint32_t i = 0; i < size; ++i) {
            plist_t item = nullptr;
            plist_array_next_item(node, iterator, &item);
            appendLibplistForm(item, reader, out);
        }
        std::free(iterator);
        return;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        out += "string " + hexOf(asOursReads(std::string_view(text, length))) + "\n";
        return;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Past 2^63 - 1 the bits are a negative integer where libplist writes them in eight bytes
        // (marker 0x13 after the header), and 2^63 and above where in sixteen.
        const bool negative = value >> 63 && libplistWrite(node).at(8) == 0x13;
        out += "integer " + (negative ? std::to_string(int64_t(value)) : std::to_string(value)) + "\n";
        return;
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        out += "integer " + std::to_string(value) + "\n";
        return;
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        out += "real " + bitsOf(value, Grain::Libplist) + "\n";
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
        out += "data " + hexOf(std::string_view(bytes, size_t(length))) + "\n";
        return;
    }
    case PLIST_DATE: {
        // The date object right after the eight-byte header of a list of the date alone.
        const std::vector<uint8_t> written = libplistWrite(node);
        uint64_t bits = 0;
        for (size_t i = 9; i < 17; ++i) bits = bits << 8 | written[i];
        out += "date " + dateText(std::bit_cast<double>(bits), Grain::Libplist) + "\n";
        return;
    }
    case PLIST_KEY:
    case PLIST_NONE: break;
    }
    out += "other\n";
}

/// The canonical form of the tree one of libplist's readers read, to compare with ours at
/// Grain::Libplist.
inline std::string libplistForm(plist_t node, LibplistReader reader) {
    std::string out;
    appendLibplistForm(node, reader, out);
    return out;
}

}  // namespace plisttest
