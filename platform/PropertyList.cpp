/*
 * Holds one property-list value in a variant and reads it leniently: each as* accessor converts
 * what it can and returns the caller's fallback otherwise. Dictionaries keep keys and values in
 * insertion order, plus byKey, a key-sorted index of positions for binary search, which set,
 * remove, truncate and the pass-by-pass rewrite keep in step. A lookup of a missing key, an index
 * out of range or a value of the wrong kind hands back a reference to a file-static empty object.
 * Reading a file or memory without a report logs one line: the refusal, or the repeated keys that
 * were mended.
 */
#include "platform/PropertyList.h"

// STD
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

// Glintor
#include "platform/FileContents.h"
#include "platform/Log.h"
#include "platform/MendedFileLine.h"

namespace platform {

namespace {

// Returned by reference for a missing key, an index out of range or a value of another kind, so
// those references stay valid after the call.
const PropertyList kNone;
const std::vector<uint8_t> kNoBytes;
const std::vector<std::string> kNoKeys;

// Skips leading spaces, as the forgiving readers of numbers in strings do.
std::string_view trimmedFront(const std::string& text) {
    // The view points into text, so it lives only as long as text does; all-space or empty text
    // gives an empty view.
    size_t start = text.find_first_not_of(" \t\n\r");
    return start == std::string::npos ? std::string_view() : std::string_view(text).substr(start);
}

// std::from_chars rejects a leading '+', hence its removal; it reads only a leading number, so "
// +3.5kg" gives 3.5 and true, while "kg" gives false and leaves out unchanged.
bool parseLeadingReal(const std::string& text, double& out) {
    std::string_view rest = trimmedFront(text);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), out);
    return error == std::errc() && end != rest.data();
}

// Two NaNs count as equal, so a list holding NaN equals its copy; 0.0 and -0.0 are equal, as with
// ==.
bool sameReal(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

/// list as it is, said in its one line: why it is none, or what was mended in it.
PropertyList said(PropertyList list, const std::string& origin, const PropertyList::ReadReport& report) {
    // The MendedFileLine is a temporary, so it is destroyed and says its line at the end of its
    // statement; an empty repeatedKeys adds nothing, so nothing is logged.
    if (list.isNone())
        logLine("PropertyList: cannot read '%s' (%s)", origin.c_str(), report.refusal.c_str());
    else
        MendedFileLine("PropertyList", origin).add(report.repeatedKeys);
    return list;
}

// NaN is rejected too, since every comparison with it is false; the cast cuts fractions toward
// zero, so 42.9 gives 42 and -2.7 gives -2.
bool realToInteger(double value, int64_t& out) {
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (!(value > -9223372036854775808.0 - 1.0 && value < 9223372036854775808.0)) return false;
    out = static_cast<int64_t>(value);
    return true;
}

}  // namespace

PropertyList PropertyList::newDictionary() { return PropertyList(std::in_place_type<Dictionary>); }
PropertyList PropertyList::newArray() { return PropertyList(std::in_place_type<Array>); }
PropertyList PropertyList::ofString(std::string text) { return PropertyList(std::in_place_type<std::string>, std::move(text)); }
PropertyList PropertyList::ofInteger(int64_t value) { return PropertyList(std::in_place_type<int64_t>, value); }
PropertyList PropertyList::ofReal(double value) { return PropertyList(std::in_place_type<double>, value); }
PropertyList PropertyList::ofBoolean(bool value) { return PropertyList(std::in_place_type<bool>, value); }
PropertyList PropertyList::ofData(std::vector<uint8_t> bytes) {
    return PropertyList(std::in_place_type<std::vector<uint8_t>>, std::move(bytes));
}
// Stored as seconds since the reference date; asDate adds kReferenceDateSince1970 back, so
// ofDate(t).asDate() gives t up to rounding.
PropertyList PropertyList::ofDate(double secondsSince1970) {
    return PropertyList(std::in_place_type<Date>, Date{secondsSince1970 - kReferenceDateSince1970});
}

PropertyList PropertyList::fromFile(const std::string& path, ReadReport& report, uint64_t maxBytes) {
    // Cleared first so no refusal from an earlier read survives; when contentsOfFile fails it has
    // set the refusal, and the result is a default-constructed list.
    report = {};
    const std::optional<std::vector<uint8_t>> bytes = contentsOfFile(path, maxBytes, report.refusal);
    return bytes ? fromMemory(bytes->data(), bytes->size(), path, report) : PropertyList();
}

PropertyList PropertyList::fromFile(const std::string& path) {
    ReadReport report;
    return said(fromFile(path, report), path, report);
}

PropertyList PropertyList::fromMemory(const void* bytes, size_t length, const std::string& origin) {
    ReadReport report;
    return said(fromMemory(bytes, length, origin, report), origin, report);
}

std::vector<uint8_t> PropertyList::toBinary() const {
    std::vector<uint8_t> bytes;
    toBinary(bytes);
    return bytes;
}

// Reals use std::to_chars's shortest form that reads back to the same double (0.1 gives "0.1");
// data, dates, arrays, dictionaries and anything else give fallback.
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
    // Any value held as uint64_t saturates to the largest int64_t instead of wrapping.
    if (std::holds_alternative<uint64_t>(_value)) return std::numeric_limits<int64_t>::max();
    if (const auto* flag = std::get_if<bool>(&_value)) return *flag ? 1 : 0;
    double real = 0.0;
    if (const auto* stored = std::get_if<double>(&_value)) {
        real = *stored;
    } else if (const auto* text = std::get_if<std::string>(&_value)) {
        // Whole numbers parse exactly (doubles lose digits above 2^53).
        std::string_view rest = trimmedFront(*text);
        // " +42" gives 42 and "12abc" gives 12 here; "42.9" and "1e3" stop at '.' or 'e', so they
        // go on to be read as reals, giving 42 and 1000.
        if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
        int64_t whole = 0;
        auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), whole);
        if (error == std::errc() && (end == rest.data() + rest.size() || (*end != '.' && *end != 'e' && *end != 'E')))
            return whole;
        // Text whose integer overflows, such as "9223372036854775808", fails std::from_chars
        // above, is read here as the real 2^63, then fails realToInteger and yields fallback.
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
    // Above 2^53 the conversion rounds to the nearest representable double.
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
        // After leading spaces, text starting with Y, y, T or t is true; otherwise a leading
        // number decides ("0" false, "2" true), and text with neither, such as "no", gives
        // fallback.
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
    return date ? date->sinceReference + kReferenceDateSince1970 : fallback;
}

// byKey holds positions into keys, sorted by the key each one points at, so the search is binary
// while keys and values stay in insertion order.
std::vector<uint32_t>::const_iterator PropertyList::Dictionary::lowerBound(std::string_view key) const {
    return std::lower_bound(byKey.begin(), byKey.end(), key,
                            [this](uint32_t position, std::string_view wanted) { return keys[position] < wanted; });
}

size_t PropertyList::Dictionary::find(std::string_view key) const {
    const auto at = lowerBound(key);
    // Answers keys.size() when the key is absent; callers test against that.
    return at != byKey.end() && keys[*at] == key ? *at : keys.size();
}

void PropertyList::Dictionary::add(std::string key, PropertyList value) {
    // The new position goes before any equal key already indexed, so after a repeated key find
    // returns the one added last: adding "a" twice gives byKey [1, 0] and find("a") gives 1, the
    // later value. The position is keys.size() taken before the push.
    byKey.insert(byKey.begin() + (lowerBound(key) - byKey.begin()), uint32_t(keys.size()));
    keys.push_back(std::move(key));
    values.push_back(std::move(value));
}

const PropertyList& PropertyList::operator[](std::string_view key) const {
    const auto* dictionary = std::get_if<Dictionary>(&_value);
    if (!dictionary) return kNone;
    const size_t position = dictionary->find(key);
    return position < dictionary->keys.size() ? dictionary->values[position] : kNone;
}

bool PropertyList::contains(const std::string& key) const {
    const auto* dictionary = std::get_if<Dictionary>(&_value);
    return dictionary && dictionary->find(key) < dictionary->keys.size();
}

void PropertyList::set(const std::string& key, PropertyList value) {
    // Set on a none value turns it into an empty dictionary; on any other kind it asserts in debug
    // builds and otherwise changes nothing.
    if (isNone()) _value.emplace<Dictionary>();
    auto* dictionary = std::get_if<Dictionary>(&_value);
    assert(dictionary && "PropertyList::set on a value that is not a dictionary");
    if (!dictionary) return;
    const size_t position = dictionary->find(key);
    // An existing key is overwritten in place and keeps its position in keys.
    if (position < dictionary->keys.size())
        dictionary->values[position] = std::move(value);
    else
        dictionary->add(key, std::move(value));
}

bool PropertyList::remove(const std::string& key) {
    auto* dictionary = std::get_if<Dictionary>(&_value);
    if (!dictionary) return false;
    const size_t position = dictionary->find(key);
    if (position == dictionary->keys.size()) return false;
    dictionary->keys.erase(dictionary->keys.begin() + static_cast<std::ptrdiff_t>(position));
    dictionary->values.erase(dictionary->values.begin() + static_cast<std::ptrdiff_t>(position));
    // Erasing shifts every later entry down one, so index positions above the removed one drop by
    // one: removing b from [a, b, c] erases 1 from byKey and turns 2 into 1.
    std::erase(dictionary->byKey, uint32_t(position));
    for (uint32_t& later : dictionary->byKey)
        if (later > position) --later;
    return true;
}

// In insertion order, not sorted.
const std::vector<std::string>& PropertyList::keys() const {
    const auto* dictionary = std::get_if<Dictionary>(&_value);
    return dictionary ? dictionary->keys : kNoKeys;
}

// Serves rewrites done in passes that mostly set the same keys in the same order: written counts
// this pass's entries so far, and a key matching the entry at written reuses that entry with its
// old value.
PropertyList& PropertyList::entryForRewrite(std::string_view key, size_t& written) {
    // A value of another kind is replaced by an empty dictionary, and what it held is dropped.
    if (!isDictionary()) _value.emplace<Dictionary>();
    auto& dictionary = std::get<Dictionary>(_value);
    assert(written <= dictionary.keys.size() && "PropertyList::entryForRewrite past the entries");
    written = std::min(written, dictionary.keys.size());
    if (written < dictionary.keys.size() && dictionary.keys[written] == key) return dictionary.values[written++];
    // Set twice in one pass: replaced in its place, as set() does.
    if (const size_t earlier = dictionary.find(key); earlier < written) return dictionary.values[earlier];
    // A key that differs from the last pass's: what that pass wrote from here on is stale.
    truncate(written);
    // Example: the last pass wrote a, b, c and this one sets a then c. a matches at 0; c differs
    // from b and was not set earlier in this pass, so b and c are cut and c returns as a new
    // default-constructed entry, its old value lost.
    dictionary.add(std::string(key), PropertyList());
    return dictionary.values[written++];
}

void PropertyList::truncate(size_t count) {
    if (auto* array = std::get_if<Array>(&_value)) {
        if (count < array->values.size()) array->values.resize(count);
    } else if (auto* dictionary = std::get_if<Dictionary>(&_value)) {
        if (count >= dictionary->keys.size()) return;
        // Entries stay in insertion order, so cutting to count keeps the first count of them, and
        // byKey loses exactly the positions past them while staying sorted.
        std::erase_if(dictionary->byKey, [count](uint32_t position) { return position >= count; });
        dictionary->keys.resize(count);
        dictionary->values.resize(count);
    }
}

void PropertyList::assignData(const void* bytes, size_t length) {
    auto* data = std::get_if<std::vector<uint8_t>>(&_value);
    // Existing data storage is reused when the value already holds data; a null bytes pointer
    // gives empty data whatever length says.
    if (!data) data = &_value.emplace<std::vector<uint8_t>>();
    const auto* begin = static_cast<const uint8_t*>(bytes);
    if (begin)
        data->assign(begin, begin + length);
    else
        data->clear();
}

void PropertyList::assignString(std::string_view text) {
    auto* string = std::get_if<std::string>(&_value);
    // Existing string storage is reused when the value already holds a string.
    if (!string) string = &_value.emplace<std::string>();
    string->assign(text);
}

const std::vector<PropertyList>* PropertyList::elements() const {
    if (const auto* array = std::get_if<Array>(&_value)) return &array->values;
    // Dictionaries answer with their values in insertion order, so size and indexing work on them
    // as on arrays.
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
    // Append on a none value turns it into an array; on any other kind it asserts in debug builds
    // and otherwise changes nothing.
    if (isNone()) _value.emplace<Array>();
    auto* array = std::get_if<Array>(&_value);
    assert(array && "PropertyList::append on a value that is not an array");
    if (array) array->values.push_back(std::move(value));
}

bool PropertyList::Date::operator==(const Date& other) const { return sameReal(sinceReference, other.sinceReference); }

bool PropertyList::operator==(const PropertyList& other) const {
    if (const auto* real = std::get_if<double>(&_value)) {
        const auto* otherReal = std::get_if<double>(&other._value);
        return otherReal && sameReal(*real, *otherReal);
    }
    // std::variant's == is false when the held kinds differ, so an integer 1 never equals a real
    // 1.0; reals go through sameReal so that NaN equals NaN.
    return _value == other._value;
}

}  // namespace platform
