#pragma once
// One text for a property list, whoever read it: our tree here, libplist's
// (LibplistCanonicalForm.h) and Python plistlib's (plistlib_oracle.py) in the same lines, so that
// a test or a fuzz target compares what each reader made of the same bytes as two strings. A
// line a value, a container's before its contents: "dict N" then "key <hex of its UTF-8>" and the
// value for each entry, "array N", "string <hex>", "integer <decimal>", "real <hex of its bits>",
// "true", "false", "data <hex>", "date <seconds since 2001>" (see Grain), "none".

// STD
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Platform
#include "platform/PropertyList.h"
#include "platform/plist/TreeAccess.h"

namespace plisttest {

/// What a form keeps of a value: what plistlib reads of it (dates in whole microseconds, to the
/// nearest, as it reads no finer), or what libplist 2.2 hands out (dates as their double's bits;
/// every NaN alike).
enum class Grain { Plistlib, Libplist };

inline std::string hexOf(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(2 * bytes.size(), '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        hex[2 * i] = kDigits[uint8_t(bytes[i]) >> 4];
        hex[2 * i + 1] = kDigits[uint8_t(bytes[i]) & 15];
    }
    return hex;
}

/// The hex of a double's bits, or "nan" for any NaN where the grain holds every NaN alike.
inline std::string bitsOf(double value, Grain grain) {
    if (grain == Grain::Libplist && std::isnan(value)) return "nan";
    char bits[17];
    std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(value)));
    return bits;
}

/// A date's line after "date ": its double's bits, or at plistlib's grain whole microseconds
/// (a date past plistlib's years, which it refuses, in none).
inline std::string dateText(double sinceReference, Grain grain) {
    if (grain == Grain::Libplist) return bitsOf(sinceReference, grain);
    const double microseconds = std::nearbyint(sinceReference * 1e6);
    return std::abs(microseconds) < 1e18 ? std::to_string(int64_t(microseconds)) : "past plistlib's years";
}

inline void appendCanonicalForm(const platform::PropertyList& list, Grain grain, std::string& out) {
    using platform::plist::TreeAccess;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, TreeAccess::Dictionary>) {
                out += "dict " + std::to_string(v.keys.size()) + "\n";
                for (size_t i = 0; i < v.keys.size(); ++i) {
                    out += "key " + hexOf(v.keys[i]) + "\n";
                    appendCanonicalForm(v.values[i], grain, out);
                }
            } else if constexpr (std::is_same_v<T, TreeAccess::Array>) {
                out += "array " + std::to_string(v.values.size()) + "\n";
                for (const platform::PropertyList& element : v.values) appendCanonicalForm(element, grain, out);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out += "string " + hexOf(v) + "\n";
            } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
                out += "integer " + std::to_string(v) + "\n";
            } else if constexpr (std::is_same_v<T, double>) {
                out += "real " + bitsOf(v, grain) + "\n";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true\n" : "false\n";
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                out += "data " + hexOf(std::string_view(reinterpret_cast<const char*>(v.data()), v.size())) + "\n";
            } else if constexpr (std::is_same_v<T, TreeAccess::Date>) {
                out += "date " + dateText(v.sinceReference, grain) + "\n";
            } else {
                out += "none\n";
            }
        },
        TreeAccess::value(list));
}

/// The canonical form of list at a grain.
inline std::string canonicalForm(const platform::PropertyList& list, Grain grain = Grain::Plistlib) {
    std::string out;
    appendCanonicalForm(list, grain, out);
    return out;
}

}  // namespace plisttest
