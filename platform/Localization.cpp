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

/// The shipped localization of one of the player's languages; empty: the game ships none for it.
std::string_view localizationOf(std::string_view entry) {
    const LocaleName name = parseLocaleName(entry);
    if (sameSubtag(name.language, "en")) return "en";
    if (!sameSubtag(name.language, "zh")) return {};
    if (sameSubtag(name.script, "Hant")) return "zh-Hant";
    if (sameSubtag(name.script, "Hans")) return "zh-Hans";
    if (!name.script.empty()) return {};
    const bool traditional =
        std::ranges::any_of(kTraditionalChineseRegions, [&](std::string_view region) { return sameSubtag(region, name.region); });
    return traditional ? "zh-Hant" : "zh-Hans";
}

/// The locale's name: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty;
/// empty: none.
std::string_view localeName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

/// Whether a locale or an entry of LANGUAGE names the C locale, which asks for untranslated
/// text. gettext knows it by its names "C" and "POSIX" alone: "C.UTF-8" is another locale to it.
bool isCLocale(std::string_view name) { return name == "C" || name == "POSIX"; }

/// Whether the player's LANGUAGE list counts. As in GNU gettext, not in the C locale (no locale
/// at all is C): whoever sets LC_ALL=C asks for untranslated text.
bool languageListCounts(std::string_view locale) { return !locale.empty() && !isCLocale(locale); }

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

bool sameSubtag(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string preferredLocalization() {
    // The player's languages in order, as one list: LANGUAGE's entries, then the locale.
    const std::string_view locale = localeName();
    const char* languages = languageListCounts(locale) ? std::getenv("LANGUAGE") : nullptr;
    const std::string list = std::string(languages ? languages : "") + ':' + std::string(locale);
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string_view entry = std::string_view(list).substr(start, end - start);
        // As in gettext, a C entry asks for the untranslated text and ends the search.
        if (isCLocale(entry)) break;
        if (const std::string_view shipped = localizationOf(entry); !shipped.empty()) return std::string(shipped);
        start = end + 1;
    }
    return "en";
}

}  // namespace platform
