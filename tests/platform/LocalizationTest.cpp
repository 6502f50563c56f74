// The preferred localization: the first of the player's languages that the game ships.

// STD
#include <cstdlib>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/Localization.h"

// Test support
#include "tests/support/ScopedEnvironment.h"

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
        {"C:POSIX:zh_HK", "en_US.UTF-8", "zh-Hant"},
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
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language ? c.language : "-") + " / " + (c.lang ? c.lang : "-"));
        c.language ? setenv("LANGUAGE", c.language, 1) : unsetenv("LANGUAGE");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        EXPECT_EQ(platform::preferredLocalization(), c.expected);
    }
}
