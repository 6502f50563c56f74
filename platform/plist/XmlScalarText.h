#pragma once
// The text of an XML list's integers, reals, dates and data, read and written as Python's
// plistlib reads and writes it, so that a list passes between the game and the tools that
// make its data unchanged. Reading takes the ASCII forms only: plistlib's int() and float()
// also take "_" between digits and digits and spaces of other scripts, which no writer makes.

// STD
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Platform
#include "platform/PropertyList.h"

namespace platform::plist {

/// An integer's text: optional spaces around, then an optional sign and decimal digits, or
/// "0x"/"0X" first and hexadecimal digits; none outside [-2^63, 2^64) (2^63 and above are kept
/// as the large unsigned kind).
std::optional<PropertyList> readIntegerText(std::string_view text);
/// A real's text as Python's float() reads it: optional spaces around, an optional sign, then
/// decimal digits with an optional point and exponent, or "nan", "inf" or "infinity" in any case.
std::optional<double> readRealText(std::string_view text);
/// A date's text, YYYY-MM-DD[THH[:MM[:SS]]]Z in UTC (anything after the Z is not read), as
/// seconds since 2001-01-01; none for a date no calendar has.
std::optional<double> readDateText(std::string_view text);
/// Base64 text, spaces anywhere ignored, into bytes; false when it is no base64 (a character
/// outside the alphabet, padding but at the end, a last group of one character or unpadded).
bool readBase64Text(std::string_view text, std::vector<uint8_t>& bytes);

/// Appends a real as Python's repr() writes it: the shortest digits that read back the same,
/// ".0" after an integral value, the exponent form past 1e16 and below 1e-4, "nan", "inf", "-inf".
void appendRealText(std::string& out, double value);
/// Appends a date, given in seconds since 2001-01-01, as YYYY-MM-DDTHH:MM:SSZ, its fraction of a
/// second dropped; false for NaN or a date outside the years 1 to 9999.
bool appendDateText(std::string& out, double sinceReference);
/// Appends bytes in base64 as plistlib lays them out in a <data> element levels tabs deep: lines
/// of at most 76 characters less the indentation (a tab counting 8, at least 16), each indented
/// and ended by a line feed.
void appendBase64Lines(std::string& out, const std::vector<uint8_t>& bytes, size_t levels);

}  // namespace platform::plist
