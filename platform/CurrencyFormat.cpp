#include "platform/CurrencyFormat.h"

// STD
#include <cmath>
#include <cstdint>
#include <string_view>

// Platform
#include "platform/Log.h"

namespace platform {

namespace {

struct CurrencyStyle {
    std::string_view locale;
    std::string_view symbol;
    bool symbolFirst;
    int decimals;
    std::string_view decimalMark;
    std::string_view groupMark;
};

// The marks are those of the platform's formatter: a no-break space before a trailing
// symbol, a narrow one between French groups.
constexpr CurrencyStyle kStyles[] = {
    {"en_US", "$", true, 2, ".", ","},
    {"en_GB", "£", true, 2, ".", ","},
    {"en_AU", "$", true, 2, ".", ","},
    {"zh_TW", "NT$", true, 2, ".", ","},
    {"zh_HK", "HK$", true, 2, ".", ","},
    {"zh_CN", "¥", true, 2, ".", ","},
    {"ja_JP", "¥", true, 0, ".", ","},
    {"de_DE", "\u00A0€", false, 2, ",", "."},
    {"fr_FR", "\u00A0€", false, 2, ",", "\u202F"},
};

// For a locale the table does not know: the digits alone, in the English manner.
constexpr CurrencyStyle kPlainStyle = {"", "", true, 2, ".", ","};

constexpr double kLargestAmount = 1e12;  // whole units; keeps the scaled amount exact in 64 bits

const CurrencyStyle& styleOf(const std::string& locale) {
    for (const CurrencyStyle& style : kStyles)
        if (style.locale == locale) return style;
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
