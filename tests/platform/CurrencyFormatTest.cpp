// Prices in a locale's currency style: symbol side, marks, decimals, rounding, refusals.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cmath>
#include <limits>

// Platform
#include "platform/CurrencyFormat.h"

namespace {

// The cases take locale names with hyphens or underscores, any letter case, an encoding suffix, a
// script subtag, or @ keywords. A locale without a known region, such as xx_YY or zh, gives the
// number with two decimals and no symbol. So does a currency keyword that differs from the
// region's own currency. Yen shows no decimals, so 119.5 comes out as ¥120.
TEST(CurrencyFormatTest, WritesAmountsAsTheLocaleDoes) {
    const struct {
        double amount;
        const char* locale;
        const char* expected;
    } cases[] = {
        {0.99, "en_US", "$0.99"},
        {1234.5, "en_US", "$1,234.50"},
        {1234567.891, "en_GB", "£1,234,567.89"},
        {30, "zh_TW", "NT$30.00"},
        {6, "zh_CN", "¥6.00"},
        {120, "ja_JP", "¥120"},
        {119.5, "ja_JP", "¥120"},
        {0.99, "de_DE", "0,99\u00A0€"},
        {1099.9, "fr_FR", "1\u202F099,90\u00A0€"},
        {0.005, "en_US", "$0.01"},
        {0, "en_US", "$0.00"},
        {2.5, "xx_YY", "2.50"},
        {1234.5, "zh_SG", "$1,234.50"},
        {1234.5, "zh_MO", "MOP$1,234.50"},
        {6, "zh_CN.UTF-8", "¥6.00"},
        {6, "zh-CN", "¥6.00"},
        {6, "zh-Hans_CN@currency=CNY", "¥6.00"},
        {30, "zh-Hant-TW", "NT$30.00"},
        {8, "zh_HK@calendar=gregorian;currency=HKD", "HK$8.00"},
        {1.5, "zh_SG@currency=USD", "1.50"},
        {1.5, "zh", "1.50"},
        {30, "ZH_tw", "NT$30.00"},
        {30, "zh-hant-tw", "NT$30.00"},
        {0.99, "DE_de.UTF-8", "0,99\u00A0€"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::formatCurrency(c.amount, c.locale), c.expected) << c.amount << " " << c.locale;
}

// Each of these amounts gives an empty string. The 1e13 case puts an upper limit somewhere between
// the largest amount accepted above and 1e13.
TEST(CurrencyFormatTest, RefusesAmountsThatAreNoPrice) {
    for (const double amount : {-0.01, std::nan(""), std::numeric_limits<double>::infinity(), 1e13})
        EXPECT_EQ(platform::formatCurrency(amount, "en_US"), "") << amount;
}

}  // namespace
