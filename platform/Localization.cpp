#include "platform/Localization.h"

// STD
#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

namespace {

bool allOf(std::string_view text, int (*test)(int)) {
    return std::ranges::all_of(text, [test](unsigned char c) { return test(c) != 0; });
}

// Chinese of no script is read in Traditional characters in these regions, and in the
// language's default, Simplified, in any other or none.
constexpr std::string_view kTraditionalChineseRegions[] = {"TW", "HK", "MO"};

std::string localizationOf(std::string_view locale) {
    // LANGUAGE may list several, separated by ':'; the first one is preferred.
    const LocaleName name = parseLocaleName(locale.substr(0, locale.find(':')));
    if (name.language != "zh") return "en";
    if (name.script == "Hant" || name.script == "Hans") return "zh-" + std::string(name.script);
    if (!name.script.empty()) return "en";
    const bool traditional = std::ranges::find(kTraditionalChineseRegions, name.region) != std::end(kTraditionalChineseRegions);
    return traditional ? "zh-Hant" : "zh-Hans";
}

}  // namespace

LocaleName parseLocaleName(std::string_view locale) {
    LocaleName name;
    if (const size_t at = locale.find('@'); at != std::string_view::npos) {
        name.modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));
    const size_t end = locale.find_first_of("_-");
    name.language = locale.substr(0, end);
    for (size_t start = end; start != std::string_view::npos;) {
        const size_t next = locale.find_first_of("_-", start + 1);
        const std::string_view subtag = locale.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
        start = next;
        if (subtag.size() == 4 && allOf(subtag, std::isalpha) && name.script.empty() && name.region.empty())
            name.script = subtag;
        else if (((subtag.size() == 2 && allOf(subtag, std::isalpha)) || (subtag.size() == 3 && allOf(subtag, std::isdigit))) &&
                 name.region.empty())
            name.region = subtag;
    }
    return name;
}

std::string preferredLocalization() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return localizationOf(value);
    }
    return "en";
}

}  // namespace platform
