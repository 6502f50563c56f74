#pragma once
// Python's plistlib's reading of the text of an XML list's integers, reals, dates and data, in the
// lines of ListCanonicalForm.h (Grain::Plistlib), written from plistlib's rules apart from our
// reader (platform/plist/XmlScalarText.h), which the XML fuzz target holds to it. plistlib reads:
// - an integer as int(text, 16) where the text starts with "0x" or "0X", else as int(text):
//   spaces around, then a sign (decimal only) and digits;
// - a real as float(text): spaces around, a sign, then digits with a point and an exponent, or
//   "inf", "infinity" or "nan" in any case;
// - a date by the pattern YYYY(-MM(-DD(THH(:MM(:SS)?)?)?)?)?Z at the text's start, what follows
//   the Z unread, as a datetime, which takes a day at least, in years 1 to 9999;
// - data as base64.
// Our reader refuses on purpose some text that plistlib reads: text beyond ASCII (int() and
// float() take digits and spaces of other scripts), '_' between digits, an integer outside
// [-2^63, 2^64), base64 but in its plain form (groups of four of its alphabet, the last padded
// with '=', spaces anywhere), where plistlib skips other characters and stops at the first padding
// that ends a group. Such text answers none here, as text plistlib refuses does: none means our
// reader must refuse the list.

// STD
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Test support
#include "tests/support/ListCanonicalForm.h"

namespace plisttest {

enum class Scalar { Integer, Real, Date, Data };

namespace plistlibtext {

// The spaces Python strips; XML text holds only the first four.
inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || (c >= '\x1c' && c <= '\x1f');
}
inline bool isDecimal(char c) { return c >= '0' && c <= '9'; }

inline std::string_view stripped(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

inline bool beyondAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

/// The value of digits in base 10 or 16, all of them digits; none past 2^64 - 1 or for no digit.
inline std::optional<uint64_t> valueOf(std::string_view digits, unsigned base) {
    if (digits.empty()) return std::nullopt;
    unsigned __int128 value = 0;
    for (const char c : digits) {
        const char lower = char(c | 0x20);
        unsigned digit;
        if (isDecimal(c)) {
            digit = unsigned(c - '0');
        } else if (base == 16 && lower >= 'a' && lower <= 'f') {
            digit = unsigned(lower - 'a' + 10);
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > std::numeric_limits<uint64_t>::max()) return std::nullopt;
    }
    return uint64_t(value);
}

inline std::optional<std::string> integerLine(std::string_view text) {
    if (beyondAscii(text) || text.find('_') != std::string_view::npos) return std::nullopt;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // int(text, 16) strips the whole text, so after the prefix only digits, then spaces.
        std::string_view digits = text.substr(2);
        while (!digits.empty() && isSpace(digits.back())) digits.remove_suffix(1);
        const std::optional<uint64_t> value = valueOf(digits, 16);
        if (!value) return std::nullopt;
        return "integer " + std::to_string(*value);
    }
    std::string_view number = stripped(text);
    const bool negative = number.starts_with('-');
    if (negative || number.starts_with('+')) number.remove_prefix(1);
    const std::optional<uint64_t> magnitude = valueOf(number, 10);
    if (!magnitude) return std::nullopt;
    if (!negative) return "integer " + std::to_string(*magnitude);
    if (*magnitude > uint64_t(1) << 63) return std::nullopt;
    return "integer " + std::to_string(int64_t(0 - *magnitude));
}

/// Whether letters are word in any case.
inline bool isWord(std::string_view letters, std::string_view word) {
    if (letters.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (char(letters[i] | 0x20) != word[i]) return false;
    return true;
}

/// Whether number is float()'s decimal form: digits, a point, digits (one side at least), then
/// an optional exponent of a sign and digits.
inline bool isDecimalNumber(std::string_view number) {
    size_t at = 0, digits = 0;
    const auto skipDigits = [&] {
        size_t run = 0;
        while (at < number.size() && isDecimal(number[at])) ++at, ++run;
        return run;
    };
    digits += skipDigits();
    if (at < number.size() && number[at] == '.') {
        ++at;
        digits += skipDigits();
    }
    if (digits == 0) return false;
    if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
        if (skipDigits() == 0) return false;
    }
    return at == number.size();
}

inline std::optional<std::string> realLine(std::string_view text) {
    if (beyondAscii(text) || text.find('_') != std::string_view::npos) return std::nullopt;
    const std::string_view number = stripped(text);
    const bool negative = number.starts_with('-');
    const std::string_view unsignedPart = negative || number.starts_with('+') ? number.substr(1) : number;
    double value;
    if (isWord(unsignedPart, "inf") || isWord(unsignedPart, "infinity")) {
        value = std::numeric_limits<double>::infinity();
    } else if (isWord(unsignedPart, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (isDecimalNumber(unsignedPart)) {
        // Correctly rounded, as Python's own; past the doubles' range infinity or zero, as Python.
        return "real " + bitsOf(std::strtod(std::string(number).c_str(), nullptr), Grain::Plistlib);
    } else {
        return std::nullopt;
    }
    return "real " + bitsOf(negative ? -value : value, Grain::Plistlib);
}

inline bool isLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

/// Days from 0001-01-01 to the date, counted by years, then months, then days.
inline int64_t daysSinceYearOne(int64_t year, int64_t month, int64_t day) {
    static constexpr int kBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int64_t before = year - 1;
    return before * 365 + before / 4 - before / 100 + before / 400 + kBeforeMonth[month - 1] +
           (month > 2 && isLeapYear(year) ? 1 : 0) + day - 1;
}

inline std::optional<std::string> dateLine(std::string_view text) {
    // The pattern's fields in order, each after its separator: as far as they are there, then "Z".
    static constexpr char kSeparator[] = {'\0', '-', '-', 'T', ':', ':'};
    int64_t fields[6] = {0, 1, 1, 0, 0, 0};
    size_t at = 0, matched = 0;
    for (; matched < 6; ++matched) {
        const size_t width = matched == 0 ? 4 : 2;
        size_t start = at;
        if (matched > 0) {
            if (start >= text.size() || text[start] != kSeparator[matched]) break;
            ++start;
        }
        if (text.size() < start + width) break;
        const std::string_view digits = text.substr(start, width);
        if (!std::all_of(digits.begin(), digits.end(), isDecimal)) break;
        fields[matched] = int64_t(*valueOf(digits, 10));
        at = start + width;
    }
    if (matched < 3 || at >= text.size() || text[at] != 'Z') return std::nullopt;
    const auto [year, month, day, hour, minute, second] = fields;
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    if (day < 1 || day > kMonthDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0)) return std::nullopt;
    const int64_t days = daysSinceYearOne(year, month, day) - daysSinceYearOne(2001, 1, 1);
    return "date " + dateText(double(days * 86400 + hour * 3600 + minute * 60 + second), Grain::Plistlib);
}

inline int base64Digit(char c) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

inline std::optional<std::string> dataLine(std::string_view text) {
    std::string plain;
    for (const char c : text)
        if (!isSpace(c)) plain += c;
    if (plain.size() % 4 != 0) return std::nullopt;
    const size_t padding = plain.ends_with("==") ? 2 : plain.ends_with('=') ? 1 : 0;
    std::string bytes;
    for (size_t group = 0; group < plain.size(); group += 4) {
        const bool last = group + 4 == plain.size();
        uint32_t bits = 0;
        for (size_t i = 0; i < 4; ++i) {
            const char c = plain[group + i];
            const bool pad = last && i >= 4 - padding;
            const int digit = pad ? 0 : base64Digit(c);
            if (digit < 0 || (pad && c != '=')) return std::nullopt;
            bits = bits << 6 | uint32_t(digit);
        }
        const size_t kept = last ? 3 - padding : 3;
        for (size_t i = 0; i < kept; ++i) bytes += char(bits >> (16 - 8 * i));
    }
    return "data " + hexOf(bytes);
}

}  // namespace plistlibtext

/// The line plistlib reads of a scalar's text, or none where our reader must refuse it (see above).
inline std::optional<std::string> plistlibScalarLine(Scalar kind, std::string_view text) {
    switch (kind) {
    case Scalar::Integer: return plistlibtext::integerLine(text);
    case Scalar::Real: return plistlibtext::realLine(text);
    case Scalar::Date: return plistlibtext::dateLine(text);
    case Scalar::Data: return plistlibtext::dataLine(text);
    }
    return std::nullopt;
}

}  // namespace plisttest
