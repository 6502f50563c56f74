#pragma once
// Locale names and the program's preferred localization.
// A locale name is read in the environment's form, language[_REGION][.encoding][@modifier]
// ("zh_TW.UTF-8", "sr_RS@latin"), and in the tag form, with '-' or '_' between a script and a
// region ("zh-Hant-HK", "zh-Hans_SG", "zh_CN@currency=CNY"). Its language, script and region
// are the same in any case ("ZH_tw", "zh-hant"): compare them with sameSubtag.
// The preferred localization is that of the first of the player's languages the game ships:
// the entries of LANGUAGE (separated by ':'), then the locale (the first set and not empty of
// LC_ALL, LC_MESSAGES and LANG). As in GNU gettext, LANGUAGE counts only beside a locale that
// is neither "C" nor "POSIX": with LC_ALL=C, or no locale at all, the game reads "en". An
// entry "C" or "POSIX" of LANGUAGE ends the search with "en", as gettext shows untranslated
// text there ("C:zh_TW").
// "en" ships, and Chinese in two scripts: "zh-Hant" for a Hant script or, with none, the
// regions TW, HK and MO, "zh-Hans" for a Hans script or Chinese of no script in any other
// region or none. Any other entry ("fr", "C.UTF-8", "zh-Latn") is passed over; when none is
// shipped, "en".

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

/// The parts of locale, in the case they were written; the encoding is dropped, subtags that
/// are none of the parts are skipped.
LocaleName parseLocaleName(std::string_view locale);

/// Whether two subtags (languages, scripts or regions) are the same, whatever their case.
bool sameSubtag(std::string_view a, std::string_view b);

/// The first of the application's preferred localizations.
std::string preferredLocalization();

}  // namespace platform
