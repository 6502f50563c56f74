#include "platform/plist/XmlScalarText.h"

// STD
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

// Platform
#include "platform/plist/TreeAccess.h"

namespace platform::plist {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool sameLetters(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (lower(text[i]) != word[i]) return false;
    return true;
}

/// The magnitude of digits in base (10 or 16), all digits of it; none past 2^64 - 1.
std::optional<uint64_t> magnitude(std::string_view digits, int base) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || digits.front() == '+' ||
        digits.front() == '-')
        return std::nullopt;
    return value;
}

PropertyList integerOf(uint64_t value) {
    return value >> 63 ? TreeAccess::make<uint64_t>(value) : PropertyList::ofInteger(int64_t(value));
}

/// Whether a decimal number of digits, an optional point and an optional exponent, not zero,
/// is below one: where its first digit other than 0 falls against the point, moved by the exponent.
bool isBelowOne(std::string_view number) {
    const size_t e = std::min(number.find_first_of("eE"), number.size());
    const std::string_view mantissa = number.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_not_of("0.");
    const int64_t place = first < point ? int64_t(point - first - 1) : -int64_t(first - point);
    std::string_view exponent = number.substr(std::min(e + 1, number.size()));
    const bool negative = exponent.starts_with('-');
    if (negative || exponent.starts_with('+')) exponent.remove_prefix(1);
    exponent.remove_prefix(std::min(exponent.find_first_not_of('0'), exponent.size()));
    // Beyond nine digits an exponent outweighs any mantissa a list can hold.
    int64_t shift = exponent.size() > 9 ? 1'000'000'000 : 0;
    if (exponent.size() <= 9) std::from_chars(exponent.data(), exponent.data() + exponent.size(), shift);
    return place + (negative ? -shift : shift) < 0;
}

/// Days from 1970-01-01 to the date (proleptic Gregorian), by whole eras of 400 years.
int64_t daysSince1970(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + int64_t(dayOfEra) - 719468;
}

bool isLeap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

unsigned daysIn(int64_t year, unsigned month) {
    constexpr std::array<unsigned, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Lists count dates from 2001-01-01, 11,323 days after 1970-01-01.
constexpr int64_t kReferenceDay = 11323;
constexpr int64_t kSecondsPerDay = 86400;

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (isDigit(c)) return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<PropertyList> readIntegerText(std::string_view text) {
    // plistlib takes hexadecimal only when the text starts with its prefix: no space, no sign.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        if (text.size() == 2 || isSpace(text[2])) return std::nullopt;
        const std::optional<uint64_t> value = magnitude(trimmed(text.substr(2)), 16);
        if (!value) return std::nullopt;
        return integerOf(*value);
    }
    std::string_view digits = trimmed(text);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    const std::optional<uint64_t> value = magnitude(digits, 10);
    if (!value) return std::nullopt;
    if (!negative) return integerOf(*value);
    if (*value > uint64_t(1) << 63) return std::nullopt;
    return PropertyList::ofInteger(int64_t(0 - *value));
}

std::optional<double> readRealText(std::string_view text) {
    std::string_view number = trimmed(text);
    const bool negative = number.starts_with('-');
    if (negative || number.starts_with('+')) number.remove_prefix(1);
    double value = 0.0;
    if (sameLetters(number, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (sameLetters(number, "inf") || sameLetters(number, "infinity")) {
        value = std::numeric_limits<double>::infinity();
    } else {
        // Only digits, a point and an exponent: from_chars alone would also read "nan(…)" and "inf".
        size_t at = 0, mantissaDigits = 0;
        const auto skipDigits = [&] {
            const size_t start = at;
            while (at < number.size() && isDigit(number[at])) ++at;
            return at - start;
        };
        mantissaDigits += skipDigits();
        if (at < number.size() && number[at] == '.') ++at, mantissaDigits += skipDigits();
        if (mantissaDigits == 0) return std::nullopt;
        if (at < number.size() && lower(number[at]) == 'e') {
            ++at;
            if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
            if (skipDigits() == 0) return std::nullopt;
        }
        if (at != number.size()) return std::nullopt;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error == std::errc::result_out_of_range) {
            // Past the largest double, or below the least: Python answers infinity or zero.
            value = isBelowOne(number) ? 0.0 : std::numeric_limits<double>::infinity();
        } else if (error != std::errc() || end != number.data() + number.size()) {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

std::optional<double> readDateText(std::string_view text) {
    // Year, month, day, hour, minute, second: two digits each after its separator but the
    // year's four; each from the month on is optional, the rest after it too.
    constexpr std::array<char, 6> kBefore = {0, '-', '-', 'T', ':', ':'};
    std::array<unsigned, 6> fields = {0, 0, 0, 0, 0, 0};
    size_t at = 0, read = 0;
    for (; read < fields.size(); ++read) {
        const size_t width = read == 0 ? 4 : 2, start = at + (read == 0 ? 0 : 1);
        if (read > 0 && (at >= text.size() || text[at] != kBefore[read])) break;
        if (start + width > text.size()) break;
        bool digits = true;
        unsigned value = 0;
        for (size_t i = start; i < start + width; ++i) {
            digits &= isDigit(text[i]);
            value = value * 10 + unsigned(text[i] - '0');
        }
        if (!digits) break;
        fields[read] = value;
        at = start + width;
    }
    // plistlib builds a datetime of the fields read, which takes at least a day.
    if (read < 3 || at >= text.size() || text[at] != 'Z') return std::nullopt;
    const auto [year, month, day, hour, minute, second] = fields;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    const int64_t days = daysSince1970(year, month, day) - kReferenceDay;
    return double(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

bool readBase64Text(std::string_view text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32_t group = 0;
    size_t inGroup = 0, padding = 0;
    for (const char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            // Padding completes a last group of two or three characters, and nothing follows it.
            if (inGroup + padding < 2 || inGroup + padding >= 4) return false;
            ++padding;
            continue;
        }
        const int value = base64Value(c);
        if (value < 0 || padding > 0) return false;
        group = group << 6 | uint32_t(value);
        if (++inGroup < 4) continue;
        bytes.insert(bytes.end(), {uint8_t(group >> 16), uint8_t(group >> 8), uint8_t(group)});
        group = 0;
        inGroup = 0;
    }
    if (inGroup == 0) return padding == 0;
    if (inGroup + padding != 4) return false;
    group <<= 6 * padding;
    bytes.push_back(uint8_t(group >> 16));
    if (inGroup == 3) bytes.push_back(uint8_t(group >> 8));
    return true;
}

}  // namespace platform::plist
