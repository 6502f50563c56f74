#pragma once
// The text of an XML list's integers, reals, dates and data, read as Python's plistlib reads
// it, so that the lists the tools that make the game's data write read as those tools read them.
// Only the ASCII forms are read: plistlib's int() and float() also take "_" between digits and
// digits and spaces of other scripts, which no writer makes.

// STD
#include <cstdint>
#include <optional>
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

}  // namespace platform::plist
