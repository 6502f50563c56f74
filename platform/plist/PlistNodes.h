#pragma once
// libplist's nodes as our code handles them: owners that free them, and their XML text,
// which holds what libplist's accessors cannot hand out (integers of 2^63 and above, dates
// beyond ±2^31 s of the reference date).

// STD
#include <cstdint>
#include <memory>
#include <string>

// libplist
#include <plist/plist.h>

namespace platform::plist {

// Property-list dates count from 2001-01-01 00:00 UTC.
constexpr double kReferenceDateSince1970 = 978307200.0;
// Seconds beyond which dates are clamped rather than written as text (about 30,000 years).
constexpr double kTextDateLimit = 1e12;

struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistOwner = std::unique_ptr<void, PlistFree>;

struct CharsFree {
    void operator()(char* text) const { free(text); }
};
using CharsOwner = std::unique_ptr<char, CharsFree>;

/// libplist's own XML text of one node (what lies between its tags).
std::string nodeText(plist_t node);
/// The node libplist makes of one XML element, the way back for the same values; nullptr when it makes none.
plist_t nodeFromText(const std::string& element);

/// Seconds since 1970 of libplist's "YYYY-MM-DDTHH:MM:SSZ"; false when the text is not that.
bool parseDateText(const std::string& text, double& out);
/// libplist's text of a date, whole seconds.
std::string dateText(double secondsSince1970);
/// Dates libplist's int32 seconds since the reference date hold.
bool dateFitsSeconds(double sinceReference);

}  // namespace platform::plist
