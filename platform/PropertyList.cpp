#include "platform/PropertyList.h"

// STD
#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>

// libplist
#include <plist/plist.h>

// Glintor
#include "platform/Log.h"

namespace platform {

namespace {

// Property-list dates count from 2001-01-01 00:00 UTC.
constexpr double kReferenceDateSince1970 = 978307200.0;
// Deeper nesting than any list we read; refusing it keeps the conversion's recursion bounded.
constexpr int kMaxDepth = 256;
// libplist takes 32-bit lengths; nothing we read comes near this.
constexpr size_t kMaxListBytes = 256u * 1024 * 1024;

const PropertyList kNone;
const std::vector<uint8_t> kNoBytes;
const std::vector<std::string> kNoKeys;

struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistOwner = std::unique_ptr<void, PlistFree>;

struct CharsFree {
    void operator()(char* text) const { free(text); }
};
using CharsOwner = std::unique_ptr<char, CharsFree>;

// Skips leading spaces, as the forgiving readers of numbers in strings do.
std::string_view trimmedFront(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\n\r");
    return start == std::string::npos ? std::string_view() : std::string_view(text).substr(start);
}

uint64_t readBigEndian(const uint8_t* bytes, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

// libplist parses XML by recursion, so a list nested deep enough overflows the stack inside the
// parse, before the tree can be checked. Counts the open array and dict elements of the text
// first. Strings cannot hold a '<', so only markup is counted (comments too, which can only
// overcount).
bool xmlNestingWithin(const char* text, size_t length) {
    const char* const end = text + length;
    int depth = 0;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '<', size_t(end - at)))); ++at) {
        std::string_view tag(at + 1, size_t(end - at - 1));
        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        size_t name = tag.starts_with("array") ? 5 : tag.starts_with("dict") ? 4 : 0;
        if (name == 0 || name == tag.size()) continue;
        const char next = tag[name];
        if (next != '>' && next != '/' && !std::isspace(static_cast<unsigned char>(next))) continue;
        if (closing) {
            --depth;
            continue;
        }
        const size_t close = tag.find('>', name);
        const bool empty = close != std::string_view::npos && tag[close - 1] == '/';
        if (!empty && ++depth > kMaxDepth) return false;
    }
    return true;
}

// A binary list can declare a string or key with a NUL inside, which libplist cuts short or
// keeps whole. Answers true when a binary list has a string object with a NUL; structural
// faults are left for libplist to refuse.
bool binaryListHasNulInString(const uint8_t* bytes, size_t length) {
    constexpr size_t kHeader = 8, kTrailer = 32;
    if (length < kHeader + kTrailer || std::memcmp(bytes, "bplist00", kHeader) != 0) return false;
    const uint8_t* trailer = bytes + length - kTrailer;
    const size_t offsetSize = trailer[6];
    const uint64_t objects = readBigEndian(trailer + 8, 8);
    const uint64_t table = readBigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || objects > length || table > length ||
        objects * offsetSize > length - table)
        return false;
    for (uint64_t i = 0; i < objects; ++i) {
        const uint64_t offset = readBigEndian(bytes + table + i * offsetSize, offsetSize);
        if (offset >= length) continue;
        const uint8_t marker = bytes[offset];
        const uint8_t kind = marker >> 4;
        if (kind != 0x5 && kind != 0x6) continue;  // ASCII or UTF-16 string
        uint64_t count = marker & 0x0F;
        uint64_t start = offset + 1;
        if (count == 0x0F) {  // the count follows as an integer object
            if (start >= length || bytes[start] >> 4 != 0x1) continue;
            const size_t size = size_t(1) << (bytes[start] & 0x0F);
            if (size > 8 || size > length - start - 1) continue;
            count = readBigEndian(bytes + start + 1, size);
            start += 1 + size;
        }
        const uint64_t unit = kind == 0x6 ? 2 : 1;
        if (count > (length - start) / unit) continue;
        for (uint64_t at = start; at < start + count * unit; at += unit)
            if (bytes[at] == 0 && (unit == 1 || bytes[at + 1] == 0)) return true;
    }
    return false;
}

// libplist keeps some strings or keys that decode to a NUL whole (a UTF-16 one, say), and its
// accessors assert, aborting the process, when asked for one. Its XML writer puts the stored
// text out as it is, so a NUL there is a NUL in some string or key; valid lists never hold one.
bool listHoldsNul(plist_t root) {
    // The writer recurses: only lists within kMaxDepth come here.
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &raw, &length);
    CharsOwner xml(raw);
    return !xml || std::memchr(xml.get(), 0, length) != nullptr;
}

// Answers whether nothing lies deeper than kMaxDepth below node. Reads no key: they are not
// checked yet.
bool nestingWithin(plist_t node, int depth) {
    if (depth > kMaxDepth) return false;
    if (plist_get_node_type(node) == PLIST_ARRAY) {
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i)
            if (!nestingWithin(plist_array_get_item(node, i), depth + 1)) return false;
    } else if (plist_get_node_type(node) == PLIST_DICT) {
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool within = true;
        for (plist_t item = nullptr; within;) {
            plist_dict_next_item(node, iter, nullptr, &item);
            if (!item) break;
            within = nestingWithin(item, depth + 1);
        }
        free(iter);
        return within;
    }
    return true;
}

bool parseLeadingReal(const std::string& text, double& out) {
    std::string_view rest = trimmedFront(text);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), out);
    return error == std::errc() && end != rest.data();
}

bool realToInteger(double value, int64_t& out) {
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (!(value > -9223372036854775808.0 - 1.0 && value < 9223372036854775808.0)) return false;
    out = static_cast<int64_t>(value);
    return true;
}

// libplist's own XML text of one node. The library keeps integers above 2^63 and dates beyond
// ±2^31 s of the reference date whole, but its accessors only hand them out as int64 and int32
// seconds; its text has them right.
std::string nodeText(plist_t node) {
    PlistOwner copy(plist_copy(node));
    PlistOwner array(plist_new_array());
    plist_array_append_item(array.get(), copy.release());
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(array.get(), &raw, &length);
    CharsOwner xml(raw);
    if (!xml) return {};
    const std::string text(xml.get(), length);
    const size_t open = text.find('>', text.find("<array>") + 7);
    const size_t close = text.find('<', open);
    return open == std::string::npos || close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

// The node libplist makes of one XML element, the way back for the same values.
plist_t nodeFromText(const std::string& element) {
    const std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>" + element + "</array></plist>";
    plist_t raw = nullptr;
    plist_from_xml(xml.c_str(), static_cast<uint32_t>(xml.size()), &raw);
    PlistOwner array(raw);
    plist_t item = array ? plist_array_get_item(array.get(), 0) : nullptr;
    return item ? plist_copy(item) : nullptr;
}

constexpr int64_t kSecondsPerDay = 86400;
constexpr long long kYearLimit = 1000000;
// Seconds beyond which dates are clamped rather than written as text (about 30,000 years).
constexpr double kTextDateLimit = 1e12;

// Days since 1970-01-01 of a proleptic Gregorian date (valid for any year).
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Seconds since 1970 of libplist's "YYYY-MM-DDTHH:MM:SSZ"; false when the text is not that.
bool parseDateText(const std::string& text, double& out) {
    long long year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(text.c_str(), "%lld-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6) return false;
    // Years far beyond any real date would overflow the day count.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < -kYearLimit || year > kYearLimit) return false;
    out = double(daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second);
    return true;
}

std::string dateText(double secondsSince1970) {
    const int64_t whole = static_cast<int64_t>(std::floor(secondsSince1970));
    const int64_t days = (whole >= 0 ? whole : whole - (kSecondsPerDay - 1)) / kSecondsPerDay;
    const int64_t inDay = whole - days * kSecondsPerDay;
    // The inverse of daysFromCivil.
    const int64_t shifted = days + 719468;
    const int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const int64_t dayOfEra = shifted - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(inDay / 3600),
                  static_cast<long long>(inDay / 60 % 60), static_cast<long long>(inDay % 60));
    return buffer;
}

// Dates libplist's int32 seconds since the reference date hold.
bool dateFitsSeconds(double sinceReference) {
    return sinceReference >= double(std::numeric_limits<int32_t>::min()) &&
           sinceReference < double(std::numeric_limits<int32_t>::max());
}

}  // namespace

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

PropertyList PropertyList::newDictionary() { return PropertyList(std::in_place_type<Dictionary>); }
PropertyList PropertyList::newArray() { return PropertyList(std::in_place_type<Array>); }
PropertyList PropertyList::ofString(std::string text) { return PropertyList(std::in_place_type<std::string>, std::move(text)); }
PropertyList PropertyList::ofInteger(int64_t value) { return PropertyList(std::in_place_type<int64_t>, value); }
PropertyList PropertyList::ofReal(double value) { return PropertyList(std::in_place_type<double>, value); }
PropertyList PropertyList::ofBoolean(bool value) { return PropertyList(std::in_place_type<bool>, value); }
PropertyList PropertyList::ofData(std::vector<uint8_t> bytes) {
    return PropertyList(std::in_place_type<std::vector<uint8_t>>, std::move(bytes));
}
PropertyList PropertyList::ofDate(double secondsSince1970) { return PropertyList(std::in_place_type<Date>, Date{secondsSince1970}); }

PropertyList PropertyList::fromMemory(const void* bytes, size_t length, const std::string& origin) {
    if (!bytes || length == 0 || length > kMaxListBytes) {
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

PropertyList PropertyList::fromFile(const std::string& path) {
    // A directory or fifo opens too, and then throws or blocks on read: only plain files are lists.
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary | std::ios::ate);
    if (!file.is_open()) {
        logLine("PropertyList: cannot open '%s'", path.c_str());
        return {};
    }
    std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxListBytes) {
        logLine("PropertyList: no property list in '%s' (%lld bytes)", path.c_str(), static_cast<long long>(size));
        return {};
    }
    std::vector<char> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(bytes.data(), size)) {
        logLine("PropertyList: cannot read '%s'", path.c_str());
        return {};
    }
    return fromMemory(bytes.data(), bytes.size(), path);
}

std::vector<uint8_t> PropertyList::toBinary() const {
    std::vector<uint8_t> bytes;
    toBinary(bytes);
    return bytes;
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

PropertyList::Kind PropertyList::kind() const {
    return std::holds_alternative<uint64_t>(_value) ? Kind::Integer : static_cast<Kind>(_value.index());
}

std::string PropertyList::asString(const std::string& fallback) const {
    if (const auto* text = std::get_if<std::string>(&_value)) return *text;
    if (const auto* integer = std::get_if<int64_t>(&_value)) return std::to_string(*integer);
    if (const auto* large = std::get_if<uint64_t>(&_value)) return std::to_string(*large);
    if (const auto* flag = std::get_if<bool>(&_value)) return *flag ? "1" : "0";
    if (const auto* real = std::get_if<double>(&_value)) {
        char buffer[32];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return error == std::errc() ? std::string(buffer, end) : fallback;
    }
    return fallback;
}

int64_t PropertyList::asInteger(int64_t fallback) const {
    if (const auto* integer = std::get_if<int64_t>(&_value)) return *integer;
    if (std::holds_alternative<uint64_t>(_value)) return std::numeric_limits<int64_t>::max();
    if (const auto* flag = std::get_if<bool>(&_value)) return *flag ? 1 : 0;
    double real = 0.0;
    if (const auto* stored = std::get_if<double>(&_value)) {
        real = *stored;
    } else if (const auto* text = std::get_if<std::string>(&_value)) {
        // Whole numbers parse exactly (doubles lose digits above 2^53).
        std::string_view rest = trimmedFront(*text);
        if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
        int64_t whole = 0;
        auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), whole);
        if (error == std::errc() && (end == rest.data() + rest.size() || (*end != '.' && *end != 'e' && *end != 'E')))
            return whole;
        if (!parseLeadingReal(*text, real)) return fallback;
    } else {
        return fallback;
    }
    int64_t result = 0;
    return realToInteger(real, result) ? result : fallback;
}

double PropertyList::asReal(double fallback) const {
    if (const auto* real = std::get_if<double>(&_value)) return *real;
    if (const auto* integer = std::get_if<int64_t>(&_value)) return static_cast<double>(*integer);
    if (const auto* large = std::get_if<uint64_t>(&_value)) return static_cast<double>(*large);
    if (const auto* flag = std::get_if<bool>(&_value)) return *flag ? 1.0 : 0.0;
    if (const auto* text = std::get_if<std::string>(&_value)) {
        double parsed = 0.0;
        return parseLeadingReal(*text, parsed) ? parsed : fallback;
    }
    return fallback;
}

bool PropertyList::asBool(bool fallback) const {
    if (const auto* flag = std::get_if<bool>(&_value)) return *flag;
    if (const auto* integer = std::get_if<int64_t>(&_value)) return *integer != 0;
    if (std::holds_alternative<uint64_t>(_value)) return true;
    if (const auto* real = std::get_if<double>(&_value)) return *real != 0.0;
    if (const auto* text = std::get_if<std::string>(&_value)) {
        std::string_view rest = trimmedFront(*text);
        if (rest.empty()) return fallback;
        char first = rest.front();
        if (first == 'Y' || first == 'y' || first == 'T' || first == 't') return true;
        double parsed = 0.0;
        return parseLeadingReal(*text, parsed) ? parsed != 0.0 : fallback;
    }
    return fallback;
}

const std::vector<uint8_t>& PropertyList::asData() const {
    const auto* bytes = std::get_if<std::vector<uint8_t>>(&_value);
    return bytes ? *bytes : kNoBytes;
}

double PropertyList::asDate(double fallback) const {
    const auto* date = std::get_if<Date>(&_value);
    return date ? date->secondsSince1970 : fallback;
}

const PropertyList& PropertyList::operator[](std::string_view key) const {
    const auto* dictionary = std::get_if<Dictionary>(&_value);
    if (!dictionary) return kNone;
    auto found = dictionary->index.find(key);
    return found == dictionary->index.end() ? kNone : dictionary->values[found->second];
}

bool PropertyList::contains(const std::string& key) const {
    const auto* dictionary = std::get_if<Dictionary>(&_value);
    return dictionary && dictionary->index.count(key) != 0;
}

void PropertyList::set(const std::string& key, PropertyList value) {
    if (isNone()) _value.emplace<Dictionary>();
    auto* dictionary = std::get_if<Dictionary>(&_value);
    assert(dictionary && "PropertyList::set on a value that is not a dictionary");
    if (!dictionary) return;
    auto [found, inserted] = dictionary->index.emplace(key, dictionary->keys.size());
    if (inserted) {
        dictionary->keys.push_back(key);
        dictionary->values.push_back(std::move(value));
    } else {
        dictionary->values[found->second] = std::move(value);
    }
}

bool PropertyList::remove(const std::string& key) {
    auto* dictionary = std::get_if<Dictionary>(&_value);
    if (!dictionary) return false;
    auto found = dictionary->index.find(key);
    if (found == dictionary->index.end()) return false;
    size_t position = found->second;
    dictionary->index.erase(found);
    dictionary->keys.erase(dictionary->keys.begin() + static_cast<std::ptrdiff_t>(position));
    dictionary->values.erase(dictionary->values.begin() + static_cast<std::ptrdiff_t>(position));
    for (auto& entry : dictionary->index)
        if (entry.second > position) --entry.second;
    return true;
}

const std::vector<std::string>& PropertyList::keys() const {
    const auto* dictionary = std::get_if<Dictionary>(&_value);
    return dictionary ? dictionary->keys : kNoKeys;
}

PropertyList& PropertyList::entryForRewrite(std::string_view key, size_t& written) {
    if (!isDictionary()) _value.emplace<Dictionary>();
    auto& dictionary = std::get<Dictionary>(_value);
    assert(written <= dictionary.keys.size() && "PropertyList::entryForRewrite past the entries");
    written = std::min(written, dictionary.keys.size());
    if (written < dictionary.keys.size() && dictionary.keys[written] == key) return dictionary.values[written++];
    // Set twice in one pass: replaced in its place, as set() does.
    auto found = dictionary.index.find(key);
    if (found != dictionary.index.end() && found->second < written) return dictionary.values[found->second];
    // A key that differs from the last pass's: what that pass wrote from here on is stale.
    truncate(written);
    dictionary.index.emplace(std::string(key), written);
    dictionary.keys.emplace_back(key);
    dictionary.values.emplace_back();
    return dictionary.values[written++];
}

void PropertyList::truncate(size_t count) {
    if (auto* array = std::get_if<Array>(&_value)) {
        if (count < array->values.size()) array->values.resize(count);
    } else if (auto* dictionary = std::get_if<Dictionary>(&_value)) {
        if (count >= dictionary->keys.size()) return;
        for (size_t i = count; i < dictionary->keys.size(); ++i) dictionary->index.erase(dictionary->keys[i]);
        dictionary->keys.resize(count);
        dictionary->values.resize(count);
    }
}

void PropertyList::assignData(const void* bytes, size_t length) {
    auto* data = std::get_if<std::vector<uint8_t>>(&_value);
    if (!data) data = &_value.emplace<std::vector<uint8_t>>();
    const auto* begin = static_cast<const uint8_t*>(bytes);
    if (begin)
        data->assign(begin, begin + length);
    else
        data->clear();
}

void PropertyList::assignString(std::string_view text) {
    auto* string = std::get_if<std::string>(&_value);
    if (!string) string = &_value.emplace<std::string>();
    string->assign(text);
}

const std::vector<PropertyList>* PropertyList::elements() const {
    if (const auto* array = std::get_if<Array>(&_value)) return &array->values;
    if (const auto* dictionary = std::get_if<Dictionary>(&_value)) return &dictionary->values;
    return nullptr;
}

size_t PropertyList::size() const {
    const std::vector<PropertyList>* values = elements();
    return values ? values->size() : 0;
}

const PropertyList& PropertyList::operator[](size_t index) const {
    const std::vector<PropertyList>* values = elements();
    return values && index < values->size() ? (*values)[index] : kNone;
}

void PropertyList::append(PropertyList value) {
    if (isNone()) _value.emplace<Array>();
    auto* array = std::get_if<Array>(&_value);
    assert(array && "PropertyList::append on a value that is not an array");
    if (array) array->values.push_back(std::move(value));
}

bool PropertyList::operator==(const PropertyList& other) const { return _value == other._value; }

}  // namespace platform
