#include "platform/CurrencyFormat.h"

// STD
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

// Platform
#include "platform/Localization.h"
#include "platform/Log.h"

namespace platform {

namespace {

struct CurrencyStyle {
    std::string_view language;
    std::string_view region;
    std::string_view currency;  ///< its code, as a locale's "@currency=" keyword names it
    std::string_view symbol;
    bool symbolFirst;
    int decimals;
    std::string_view decimalMark;
    std::string_view groupMark;
};

// The marks are those of the platform's formatter: a no-break space before a trailing
// symbol, a narrow one between French groups.
constexpr CurrencyStyle kStyles[] = {
    {"en", "US", "USD", "$", true, 2, ".", ","},
    {"en", "GB", "GBP", "£", true, 2, ".", ","},
    {"en", "AU", "AUD", "$", true, 2, ".", ","},
    {"zh", "TW", "TWD", "NT$", true, 2, ".", ","},
    {"zh", "HK", "HKD", "HK$", true, 2, ".", ","},
    {"zh", "MO", "MOP", "MOP$", true, 2, ".", ","},
    {"zh", "CN", "CNY", "¥", true, 2, ".", ","},
    {"zh", "SG", "SGD", "$", true, 2, ".", ","},
    {"ja", "JP", "JPY", "¥", true, 0, ".", ","},
    {"de", "DE", "EUR", "\u00A0€", false, 2, ",", "."},
    {"fr", "FR", "EUR", "\u00A0€", false, 2, ",", "\u202F"},
};

// For a locale the table does not know: the digits alone, in the English manner.
constexpr CurrencyStyle kPlainStyle = {"", "", "", "", true, 2, ".", ","};

constexpr double kLargestAmount = 1e12;  // whole units; keeps the scaled amount exact in 64 bits

/// The currency a locale's modifier names ("currency=CNY", among others after ';'); empty: none.
std::string_view currencyKeyword(std::string_view modifier) {
    constexpr std::string_view kKey = "currency=";
    for (size_t start = 0; start < modifier.size();) {
        const size_t end = std::min(modifier.find(';', start), modifier.size());
        const std::string_view keyword = modifier.substr(start, end - start);
        if (keyword.starts_with(kKey)) return keyword.substr(kKey.size());
        start = end + 1;
    }
    return {};
}

// The style of the locale's language and region, in any case, whatever its script, separators
// and encoding; a locale whose modifier names another currency than its region's has none.
const CurrencyStyle& styleOf(const std::string& locale) {
    const LocaleName name = parseLocaleName(locale);
    const std::string_view currency = currencyKeyword(name.modifier);
    for (const CurrencyStyle& style : kStyles)
        if (sameSubtag(style.language, name.language) && sameSubtag(style.region, name.region) &&
            (currency.empty() || currency == style.currency))
            return style;
    logLine("formatCurrency: no currency style for locale '%s'; the amount is written alone", locale.c_str());
    return kPlainStyle;
}

/// The whole units with the group mark every three digits.
std::string grouped(uint64_t units, std::string_view mark) {
    const std::string digits = std::to_string(units);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += mark;
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string formatCurrency(double amount, const std::string& locale) {
    if (!std::isfinite(amount) || amount < 0 || amount > kLargestAmount) {
        logLine("formatCurrency: cannot format an amount of %g", amount);
        return {};
    }
    const CurrencyStyle* style = &styleOf(locale);
    uint64_t scale = 1;
    for (int i = 0; i < style->decimals; ++i) scale *= 10;
    const auto scaled = static_cast<uint64_t>(std::llround(amount * double(scale)));
    std::string number = grouped(scaled / scale, style->groupMark);
    if (style->decimals > 0) {
        std::string fraction = std::to_string(scaled % scale);
        fraction.insert(0, size_t(style->decimals) - fraction.size(), '0');
        number += std::string(style->decimalMark) + fraction;
    }
    return style->symbolFirst ? std::string(style->symbol) + number : number + std::string(style->symbol);
}

}  // namespace platform
