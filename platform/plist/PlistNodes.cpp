/*
 * Moves values in and out of libplist nodes by round trips through libplist's own serializers.
 * Children wraps its iterators. nodeText and nodeFromText put one node in an array and pass it
 * through XML text. dateSinceReference and newDateNode pass a date through a one-element binary
 * list laid out as kDateListTemplate. Every buffer libplist hands back is held by an owner that
 * frees it.
 */
#include "platform/plist/PlistNodes.h"

// STD
#include <bit>
#include <cstring>

namespace platform::plist {

namespace {

// A binary list of one array holding one date: the array at offset 8, the date's marker at 10
// and its big-endian double at 11, then the offset table and the trailer.
constexpr uint8_t kDateListTemplate[] = {
    'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xA1, 0x01, 0x33, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x0A,  //
    0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19,
};
constexpr size_t kDateMarkerAt = 10;

}  // namespace

Children::Children(plist_t container) : _container(container), _dictionary(plist_get_node_type(container) == PLIST_DICT) {
    void* iterator = nullptr;
    if (_dictionary)
        plist_dict_new_iter(container, &iterator);
    else if (plist_get_node_type(container) == PLIST_ARRAY)
        plist_array_new_iter(container, &iterator);
    // For a node that is neither dictionary nor array, the iterator stays null, so next returns
    // nullptr at once.
    _iterator.reset(iterator);
}

plist_t Children::next(CharsOwner* key) {
    if (!_iterator) return nullptr;
    plist_t item = nullptr;
    if (!_dictionary) {
        plist_array_next_item(_container, _iterator.get(), &item);
        return item;
    }
    char* rawKey = nullptr;
    // Without key, nullptr is passed, so no key copy is made.
    plist_dict_next_item(_container, _iterator.get(), key ? &rawKey : nullptr, &item);
    // Resetting frees the key copy from the previous call.
    if (key) key->reset(rawKey);
    return item;
}

std::string nodeText(plist_t node) {
    PlistOwner copy(plist_copy(node));
    PlistOwner array(plist_new_array());
    // The array takes the copy, and both are freed by the array's owner.
    plist_array_append_item(array.get(), copy.release());
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(array.get(), &raw, &length);
    CharsOwner xml(raw);
    if (!xml) return {};
    const std::string text(xml.get(), length);
    // Starting 7 bytes past "<array>" finds the end of the node's own opening tag; e.g.
    // "<integer>9223372036854775808</integer>" yields "9223372036854775808".
    const size_t open = text.find('>', text.find("<array>") + 7);
    const size_t close = text.find('<', open);
    return open == std::string::npos || close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

plist_t nodeFromText(const std::string& element) {
    // The wrapping array lets a lone scalar element stand as a list's child.
    const std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>" + element + "</array></plist>";
    plist_t raw = nullptr;
    plist_from_xml(xml.c_str(), static_cast<uint32_t>(xml.size()), &raw);
    PlistOwner array(raw);
    plist_t item = array ? plist_array_get_item(array.get(), 0) : nullptr;
    return item ? plist_copy(item) : nullptr;
}

double dateSinceReference(plist_t node) {
    PlistOwner array(plist_new_array());
    plist_array_append_item(array.get(), plist_copy(node));
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_bin(array.get(), &raw, &length);
    CharsOwner binary(raw);
    const auto* bytes = reinterpret_cast<const uint8_t*>(binary.get());
    // Output shorter than the template, or with another byte at the marker's place, is not the
    // layout read below, so libplist's int32 accessor is used instead.
    if (!bytes || length < sizeof kDateListTemplate || bytes[kDateMarkerAt] != 0x33) {
        int32_t seconds = 0, microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return seconds + microseconds / 1e6;
    }
    uint64_t bits = 0;
    // Big-endian: the first byte after the marker is the most significant.
    for (size_t i = 0; i < 8; ++i) bits = bits << 8 | bytes[kDateMarkerAt + 1 + i];
    return std::bit_cast<double>(bits);
}

plist_t newDateNode(double sinceReference) {
    uint8_t list[sizeof kDateListTemplate];
    std::memcpy(list, kDateListTemplate, sizeof list);
    const uint64_t bits = std::bit_cast<uint64_t>(sinceReference);
    // Only the template's eight double bytes change, written most significant first.
    for (size_t i = 0; i < 8; ++i) list[kDateMarkerAt + 1 + i] = uint8_t(bits >> (56 - 8 * i));
    plist_t raw = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(list), sizeof list, &raw);
    PlistOwner array(raw);
    plist_t item = array ? plist_array_get_item(array.get(), 0) : nullptr;
    // Copied because the array's owner frees the parsed list.
    return item ? plist_copy(item) : nullptr;
}

}  // namespace platform::plist
