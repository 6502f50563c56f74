#include "platform/plist/XmlScalarText.h"

// STD
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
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

struct CivilDate {
    int64_t year;
    unsigned month, day;
};

CivilDate civilOf(int64_t daysSince1970) {
    const int64_t shifted = daysSince1970 + 719468;
    const int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const auto dayOfEra = unsigned(shifted - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {int64_t(yearOfEra) + era * 400 + (month <= 2), month, day};
}

bool isLeap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

unsigned daysIn(int64_t year, unsigned month) {
    constexpr std::array<unsigned, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Lists count dates from 2001-01-01, 11,323 days after 1970-01-01.
constexpr int64_t kReferenceDay = 11323;
constexpr int64_t kSecondsPerDay = 86400;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (isDigit(c)) return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

void appendTwoDigits(std::string& out, unsigned value) { out += {char('0' + value / 10), char('0' + value % 10)}; }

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

void appendRealText(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    // The shortest digits that read back the same, as d.ddde±x.
    char scientific[32];
    const char* end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    const std::string_view written(scientific, size_t(end - scientific));
    const size_t e = written.find('e');
    std::string_view mantissa = written.substr(0, e);
    if (mantissa.starts_with('-')) {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits(mantissa.substr(0, 1));
    if (mantissa.size() > 2) digits += mantissa.substr(2);
    int exponent = 0;
    std::from_chars(written.data() + e + (written[e + 1] == '+' ? 2 : 1), written.data() + written.size(), exponent);
    // Python's repr counts where the point falls after the first digit, and writes the exponent
    // form from 1e16 on and below 1e-4.
    const int point = exponent + 1;
    const auto count = int(digits.size());
    if (point > 16 || point < -3) {
        out += digits[0];
        if (count > 1) out.append(".").append(digits, 1);
        out += exponent < 0 ? "e-" : "e+";
        const int shown = std::abs(exponent);
        if (shown < 10) out += '0';
        out += std::to_string(shown);
    } else if (point <= 0) {
        out.append("0.").append(size_t(-point), '0').append(digits);
    } else if (point >= count) {
        out.append(digits).append(size_t(point - count), '0').append(".0");
    } else {
        out.append(digits, 0, size_t(point)).append(".").append(digits, size_t(point));
    }
}

bool appendDateText(std::string& out, double sinceReference) {
    // 0001-01-01T00:00:00 and 10000-01-01T00:00:00, in seconds since the reference date.
    constexpr double kFirst = double((-719162 - kReferenceDay) * kSecondsPerDay);
    constexpr double kPastLast = double((2932897 - kReferenceDay) * kSecondsPerDay);
    if (!(sinceReference >= kFirst && sinceReference < kPastLast)) return false;
    const auto seconds = int64_t(std::floor(sinceReference));
    const int64_t days = (seconds - (seconds < 0 ? kSecondsPerDay - 1 : 0)) / kSecondsPerDay;
    const auto ofDay = unsigned(seconds - days * kSecondsPerDay);
    const CivilDate date = civilOf(days + kReferenceDay);
    const std::string year = std::to_string(date.year);
    out.append(4 - year.size(), '0').append(year).append("-");
    appendTwoDigits(out, date.month);
    out += '-';
    appendTwoDigits(out, date.day);
    out += 'T';
    appendTwoDigits(out, ofDay / 3600);
    out += ':';
    appendTwoDigits(out, ofDay / 60 % 60);
    out += ':';
    appendTwoDigits(out, ofDay % 60);
    out += 'Z';
    return true;
}

void appendBase64Lines(std::string& out, const std::vector<uint8_t>& bytes, size_t levels) {
    const size_t lineLength = std::max<size_t>(16, 76 - std::min<size_t>(76, 8 * levels));
    const size_t perLine = lineLength / 4 * 3;
    for (size_t start = 0; start < bytes.size(); start += perLine) {
        out.append(levels, '\t');
        const size_t end = std::min(bytes.size(), start + perLine);
        for (size_t i = start; i < end; i += 3) {
            const size_t left = end - i;
            const uint32_t group = uint32_t(bytes[i]) << 16 | (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                                   (left > 2 ? bytes[i + 2] : 0);
            out += {kBase64[group >> 18], kBase64[group >> 12 & 63], left > 1 ? kBase64[group >> 6 & 63] : '=',
                    left > 2 ? kBase64[group & 63] : '='};
        }
        out += '\n';
    }
}

}  // namespace platform::plist
