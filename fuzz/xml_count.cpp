// The count of an XML list against libplist's own parse of the same text. Where the count lets
// the text through, libplist must build a tree, no deeper and with no more values than
// counted; where the count says libplist fails on it, libplist must build nothing. A count that
// reads any markup otherwise than libplist traps here.

// STD
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// libplist
#include <plist/plist.h>

// Platform
#include "platform/plist/PlistXmlScan.h"

namespace {

using platform::plist::Fault;
using platform::plist::XmlCount;

// Adds the values below node (a dictionary's entry is a key and a value) and traps at the
// first that lies deeper than counted, before the recursion can go further.
void countBelow(plist_t node, int depth, const XmlCount& count, uint64_t& values) {
    if (plist_get_node_type(node) == PLIST_ARRAY) {
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
            if (depth + 1 > count.depth) __builtin_trap();
            values += 1;
            countBelow(plist_array_get_item(node, i), depth + 1, count, values);
        }
    } else if (plist_get_node_type(node) == PLIST_DICT) {
        plist_dict_iter entries = nullptr;
        plist_dict_new_iter(node, &entries);
        for (plist_t value = nullptr;;) {
            plist_dict_next_item(node, entries, nullptr, &value);
            if (!value) break;
            if (depth + 1 > count.depth) __builtin_trap();
            values += 2;
            countBelow(value, depth + 1, count, values);
        }
        free(entries);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const XmlCount count = platform::plist::countXmlText(text, size);
    if (count.fault != Fault::None && count.fault != Fault::NotAList) return 0;
    plist_t root = nullptr;
    plist_from_xml(text, uint32_t(size), &root);
    if ((root != nullptr) != (count.fault == Fault::None)) __builtin_trap();
    if (!root) return 0;
    uint64_t values = 1;
    countBelow(root, 0, count, values);
    if (values > count.values) __builtin_trap();
    plist_free(root);
    return 0;
}
