#include "platform/plist/PlistNodes.h"

// STD
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform::plist {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr long long kYearLimit = 1000000;

// Days since 1970-01-01 of a proleptic Gregorian date (valid for any year).
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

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

}  // namespace platform::plist
