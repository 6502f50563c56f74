// The preferred localization: the first of the player's languages that the game ships.

// STD
#include <cstdlib>
#include <string>
#include <utility>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/Localization.h"

// Test support
#include "tests/support/ScopedEnvironment.h"

namespace {

/// The four variables the player's languages are read from; nullptr: unset.
struct LocaleVariables {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
};

std::string describe(const LocaleVariables& v) {
    const auto shown = [](const char* value) { return value ? '"' + std::string(value) + '"' : std::string("-"); };
    return "LANGUAGE=" + shown(v.language) + " LC_ALL=" + shown(v.lcAll) + " LC_MESSAGES=" + shown(v.lcMessages) +
           " LANG=" + shown(v.lang);
}

/// The localization preferred with exactly v set, each of the four set or unset as v says.
std::string preferredWith(const LocaleVariables& v) {
    const std::pair<const char*, const char*> variables[] = {
        {"LANGUAGE", v.language}, {"LC_ALL", v.lcAll}, {"LC_MESSAGES", v.lcMessages}, {"LANG", v.lang}};
    for (const auto& [name, value] : variables) value ? setenv(name, value, 1) : unsetenv(name);
    return platform::preferredLocalization();
}

}  // namespace

TEST(LocalizationTest, MapsLocalesToTheShippedLocalizations) {
    struct Case {
        const char* language;  // LANGUAGE, or nullptr to leave it unset
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "zh_TW.UTF-8", "zh-Hant"},
        {nullptr, "zh_HK", "zh-Hant"},
        {nullptr, "zh_CN.UTF-8", "zh-Hans"},
        {"zh-Hant-MO:en", "en_US.UTF-8", "zh-Hant"},
        {"zh-Hans", "en_US.UTF-8", "zh-Hans"},
        {"en_GB:zh_CN", "zh_CN.UTF-8", "en"},
        {nullptr, "en_US.UTF-8", "en"},
        {nullptr, "zh", "zh-Hans"},
        {nullptr, "zh.UTF-8", "zh-Hans"},
        {nullptr, "zh_SG", "zh-Hans"},
        {nullptr, "zh-SG", "zh-Hans"},
        {nullptr, "zh_SG.GBK", "zh-Hans"},
        {nullptr, "zh_SG.UTF-8@stroke", "zh-Hans"},
        {nullptr, "zh_MO", "zh-Hant"},
        {nullptr, "zh-MO", "zh-Hant"},
        {nullptr, "zh_MO.UTF-8", "zh-Hant"},
        {nullptr, "zh_MO@radical", "zh-Hant"},
        {"zh:en", "en_US.UTF-8", "zh-Hans"},
        {"zh_MO:zh_CN", "zh_CN.UTF-8", "zh-Hant"},
        {"zh_SG:zh_TW", "zh_TW.UTF-8", "zh-Hans"},
        {nullptr, "zh-Hans-MO", "zh-Hans"},
        {nullptr, "zh_Hant_SG.UTF-8", "zh-Hant"},
        // A region not named takes the language's default script.
        {nullptr, "zh_MY", "zh-Hans"},
        {nullptr, "zh_MY.UTF-8", "zh-Hans"},
        {nullptr, "zh-US", "zh-Hans"},
        {nullptr, "zh-Latn", "en"},
        {nullptr, "zha_CN", "en"},
        {nullptr, "C", "en"},
        {nullptr, nullptr, "en"},
        // The first language the game ships wins; the locale comes after LANGUAGE's list.
        {"fr:zh_TW", "en_US.UTF-8", "zh-Hant"},
        {"en:zh_TW", "zh_TW.UTF-8", "en"},
        {"fr:de", "zh_TW.UTF-8", "zh-Hant"},
        {"fr:de", "de_DE.UTF-8", "en"},
        // A C entry asks for untranslated text, as gettext reads it: the search ends there.
        {"C:zh_TW", "en_US.UTF-8", "en"},
        {"POSIX:zh_CN", "en_US.UTF-8", "en"},
        {"fr:C:zh_TW", "zh_TW.UTF-8", "en"},
        {"zh_HK:C", "en_US.UTF-8", "zh-Hant"},
        {"C.UTF-8:zh_HK", "en_US.UTF-8", "zh-Hant"},
        {"c:zh_HK", "en_US.UTF-8", "zh-Hant"},
        {"zh-Latn:zh_MO", "en_US.UTF-8", "zh-Hant"},
        {":zh_TW", "en_US.UTF-8", "zh-Hant"},
        {"fr::zh_CN", "zh_TW.UTF-8", "zh-Hans"},
        {"::", "zh_TW.UTF-8", "zh-Hant"},
        {"", "zh_HK", "zh-Hant"},
        // Language, script and region in any case.
        {nullptr, "zh-hant", "zh-Hant"},
        {nullptr, "zh-tw", "zh-Hant"},
        {nullptr, "ZH_tw", "zh-Hant"},
        {nullptr, "Zh-HANT-hk", "zh-Hant"},
        {nullptr, "zh-hans-mo", "zh-Hans"},
        {"EN_gb:zh_TW", "zh_TW.UTF-8", "en"},
    };
    const ScopedEnvironment locale{"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"};
    for (const Case& c : cases) {
        const LocaleVariables variables{c.language, nullptr, nullptr, c.lang};
        SCOPED_TRACE(describe(variables));
        EXPECT_EQ(preferredWith(variables), c.expected);
    }
}

// The locale is the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, and
// LANGUAGE counts only beside a locale that is not C, as GNU gettext reads them.
TEST(LocalizationTest, ReadsTheLocaleVariablesInGettextsOrder) {
    const struct {
        LocaleVariables variables;
        const char* expected;
    } cases[] = {
        // LC_ALL beats LC_MESSAGES beats LANG; empty ones are skipped.
        {{nullptr, "zh_TW.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8"}, "zh-Hant"},
        {{nullptr, "en_US.UTF-8", "zh_TW.UTF-8", "zh_TW.UTF-8"}, "en"},
        {{nullptr, nullptr, "zh_CN.UTF-8", "zh_TW.UTF-8"}, "zh-Hans"},
        {{nullptr, nullptr, "en_US.UTF-8", "zh_TW.UTF-8"}, "en"},
        {{nullptr, "", "zh_TW.UTF-8", "zh_CN.UTF-8"}, "zh-Hant"},
        {{nullptr, "", "", "zh_HK"}, "zh-Hant"},
        {{nullptr, "C", "zh_TW.UTF-8", "zh_TW.UTF-8"}, "en"},
        {{nullptr, nullptr, "POSIX", "zh_TW.UTF-8"}, "en"},
        // LANGUAGE is passed over in the C locale, and with no locale at all.
        {{"zh_TW", "C", nullptr, nullptr}, "en"},
        {{"zh_TW", nullptr, nullptr, nullptr}, "en"},
        {{"zh_CN", "POSIX", nullptr, nullptr}, "en"},
        {{"zh_TW", nullptr, nullptr, "C"}, "en"},
        {{"zh_TW", "", "", ""}, "en"},
        {{"zh_CN", nullptr, "POSIX", "zh_TW.UTF-8"}, "en"},
        {{"zh_CN", "", nullptr, "C"}, "en"},
        {{"zh_CN", "C", nullptr, "en_US.UTF-8"}, "en"},
        // ... and counts beside any other locale, C.UTF-8 included, which gettext does not name C.
        {{"fr:zh_TW", nullptr, nullptr, "en_US.UTF-8"}, "zh-Hant"},
        {{"zh_TW", "C.UTF-8", nullptr, nullptr}, "zh-Hant"},
        {{"zh_CN", "zh_TW.UTF-8", nullptr, "C"}, "zh-Hans"},
        {{"zh_CN", nullptr, "en_US.UTF-8", "C"}, "zh-Hans"},
    };
    const ScopedEnvironment locale{"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"};
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.variables));
        EXPECT_EQ(preferredWith(c.variables), c.expected);
    }
}
