#include "platform/Localization.h"

// STD
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// The locale names the environment gives: "zh_TW.UTF-8", "zh-Hant-HK", "en_US"…
std::string localizationOf(std::string_view locale) {
    // LANGUAGE may list several, separated by ':'; the first one is preferred.
    locale = locale.substr(0, locale.find(':'));
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.substr(0, 2) != "zh") return "en";
    if (locale.find("Hant") != std::string_view::npos || locale == "zh_TW" || locale == "zh_HK") return "zh-Hant";
    if (locale.find("Hans") != std::string_view::npos || locale == "zh_CN") return "zh-Hans";
    return "en";
}

}  // namespace

std::string preferredLocalization() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return localizationOf(value);
    }
    return "en";
}

}  // namespace platform
