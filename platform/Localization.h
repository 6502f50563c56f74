#pragma once
// Locale names and the program's preferred localization.
// A locale name is read in the environment's form, language[_REGION][.encoding][@modifier]
// ("zh_TW.UTF-8", "sr_RS@latin"), and in the tag form, with '-' or '_' between a script and a
// region ("zh-Hant-HK", "zh-Hans_SG", "zh_CN@currency=CNY").
// The preferred localization comes from the environment's locale (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, first set wins): "zh-Hant" for a Hant script or the regions TW, HK and MO,
// "zh-Hans" for a Hans script or Chinese of no script in any other region or none, else "en" —
// the only localizations the game ships.

// STD
#include <string>
#include <string_view>

namespace platform {

/// A locale name's parts, viewing the name they were read from; each empty when absent.
struct LocaleName {
    std::string_view language;  ///< "zh"
    std::string_view script;    ///< four letters: "Hant"
    std::string_view region;    ///< two letters or three digits: "TW", "419"
    std::string_view modifier;  ///< what follows '@': "latin", "currency=CNY"
};

/// The parts of locale; the encoding is dropped, subtags that are none of the parts are skipped.
LocaleName parseLocaleName(std::string_view locale);

/// The first of the application's preferred localizations.
std::string preferredLocalization();

}  // namespace platform
