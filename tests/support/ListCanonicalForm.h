#pragma once
// One text for a property list, whoever read it: our tree here, libplist's
// (LibplistCanonicalForm.h) and Python plistlib's (Plistlib.h) in the same lines, so that a test
// or a fuzz target compares what each reader made of the same bytes. A line a value, a
// container's before its contents: "dict N" then "key <hex of its UTF-8>" and the value for each
// entry, "array N", "string <hex>", "integer <decimal>", "real <hex of its bits>" ("real nan"
// for any NaN), "true", "false", "data <hex>", "date <hex of the bits of its seconds since 2001>".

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

/// What a form keeps of a value: all of it, or what libplist 2.2 hands out (integers as their
/// 64 bits, read as unsigned; dates only as dates, which it gives in 32-bit seconds).
enum class Grain { Exact, Libplist };

inline std::string hexOf(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) hex += {kDigits[uint8_t(c) >> 4], kDigits[uint8_t(c) & 15]};
    return hex;
}

inline std::string realLine(double value) {
    if (std::isnan(value)) return "real nan";
    char bits[17];
    std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(value)));
    return std::string("real ") + bits;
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
            } else if constexpr (std::is_same_v<T, int64_t>) {
                out += "integer " + (grain == Grain::Libplist ? std::to_string(uint64_t(v)) : std::to_string(v)) + "\n";
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                out += "integer " + std::to_string(v) + "\n";
            } else if constexpr (std::is_same_v<T, double>) {
                out += realLine(v) + "\n";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true\n" : "false\n";
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                out += "data " + hexOf(std::string_view(reinterpret_cast<const char*>(v.data()), v.size())) + "\n";
            } else if constexpr (std::is_same_v<T, TreeAccess::Date>) {
                out += grain == Grain::Libplist ? "date\n" : "date " + realLine(v.sinceReference).substr(5) + "\n";
            } else {
                out += "none\n";
            }
        },
        TreeAccess::value(list));
}

/// The canonical form of list; "none\n" for a none value.
inline std::string canonicalForm(const platform::PropertyList& list, Grain grain = Grain::Exact) {
    std::string out;
    appendCanonicalForm(list, grain, out);
    return out;
}

}  // namespace plisttest
