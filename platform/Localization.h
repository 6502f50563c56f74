#pragma once
// The program's preferred localization, from the environment's locale
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first set wins): "zh-Hant" for zh_TW,
// zh_HK or a Hant tag, "zh-Hans" for zh_CN or a Hans tag, else "en" — the only
// localizations the game ships.

// STD
#include <string>

namespace platform {

/// The first of the application's preferred localizations.
std::string preferredLocalization();

}  // namespace platform
