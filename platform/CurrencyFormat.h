#pragma once
// Prices in the currency style of a locale, in place of the platform's number formatter:
// the locale's currency symbol on its side, its decimal and grouping marks and its
// number of decimals ("en_US" 1234.5 → "$1,234.50", "de_DE" 0.99 → "0,99 €",
// "ja_JP" 120 → "¥120"). Only the language and region pairs of the table in the source are
// known, in any form and case of locale name ("zh_SG.UTF-8", "zh-Hant-MO", "ZH_tw",
// "zh_CN@currency=CNY"; platform/Localization.h); any other, or one whose "currency=" names
// another currency, gets the bare amount with two decimals ("0.99") and one log line.

// STD
#include <string>

namespace platform {

/// amount in locale's currency style; empty (one log line) for a negative, non-finite or
/// too large amount (above 10^12). Any thread.
std::string formatCurrency(double amount, const std::string& locale);

}  // namespace platform
