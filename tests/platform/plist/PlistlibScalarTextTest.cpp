// The XML fuzz target holds our reader to tests/support/PlistlibScalarText.h's reading of each
// value's text: that reading must be plistlib's own, or a form our reader refuses on purpose.

// STD
#include <string>
#include <string_view>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Test support
#include "tests/support/PlistlibOracle.h"
#include "tests/support/PlistlibScalarText.h"

using plisttest::Scalar;

namespace {

struct Row {
    Scalar kind;
    std::string_view text;
    /// False where plistlib reads the text and our reader refuses it on purpose.
    bool ourForm = true;
};

const char* elementOf(Scalar kind) {
    switch (kind) {
    case Scalar::Integer: return "integer";
    case Scalar::Real: return "real";
    case Scalar::Date: return "date";
    case Scalar::Data: return "data";
    }
    return "";
}

}  // namespace

TEST(PlistlibScalarTextTest, ReadsEachTextAsPlistlibDoesOrRefusesWhatOurReaderRefusesOnPurpose) {
    constexpr Scalar I = Scalar::Integer, R = Scalar::Real, D = Scalar::Date, B = Scalar::Data;
    const Row rows[] = {
        // Integers: spaces around, a sign, hexadecimal only at the very start, past 64 bits.
        {I, "0"}, {I, " 42 \n\t"}, {I, "+7"}, {I, "-0"}, {I, "007"}, {I, "-9223372036854775808"},
        {I, "9223372036854775807"}, {I, "9223372036854775808"}, {I, "18446744073709551615"}, {I, "0x1F"},
        {I, "0XfFfFfFfFfFfFfFfF"}, {I, "0x10 \n"}, {I, " 0x10"}, {I, "-0x10"}, {I, "+0x10"}, {I, "0x"}, {I, "0x 1"},
        {I, "0x-1"}, {I, "0x1g"}, {I, ""}, {I, " "}, {I, "1.5"}, {I, "1e3"}, {I, "- 1"}, {I, "--1"}, {I, "1 2"},
        {I, "-9223372036854775809", false}, {I, "18446744073709551616", false}, {I, "0x10000000000000000", false},
        {I, "1_000", false}, {I, "0x_1f", false}, {I, "\u0661\u0662", false}, {I, "\u00A012", false},
        // Reals: float()'s forms, correctly rounded, past the doubles' range.
        {R, "0.5"}, {R, " -1.25e-3 "}, {R, ".5"}, {R, "5."}, {R, "+1E+2"}, {R, "7"}, {R, "-0"}, {R, "1e400"},
        {R, "-1e400"}, {R, "1e-400"}, {R, "4e-320"}, {R, "2.4703282292062328e-324"}, {R, "2.4703282292062329e-324"},
        {R, "1.7976931348623158e308"}, {R, "1.7976931348623159e308"}, {R, "0.1"}, {R, "1e99999999999999999999"},
        {R, "NaN"}, {R, "-nan"}, {R, "inf"}, {R, "+inf"}, {R, "-Infinity"}, {R, "iNF"}, {R, "."}, {R, "e5"},
        {R, "1e"}, {R, "1e+"}, {R, "nan(1)"}, {R, "infinit"}, {R, "0x1p3"}, {R, ""}, {R, "1.5.5"}, {R, "1 .5"},
        {R, "1_0.5", false}, {R, "1e1_0", false}, {R, "\u0661.\u0665", false},
        // Dates: a day at least, no space first, what follows the Z unread, the calendar's days.
        {D, "2020-01-02T03:04:05Z"}, {D, "2020-01-02Z"}, {D, "2020-01-02T03Z"}, {D, "2020-01-02T03:04Z"},
        {D, "2020-01-02T03:04:05Zjunk"}, {D, "2020-01-02T03:04:05Z\n"}, {D, "0001-01-01T00:00:00Z"},
        {D, "9999-12-31T23:59:59Z"}, {D, "1900-02-28T12:00:00Z"}, {D, "2000-02-29T00:00:00Z"}, {D, "2004-02-29Z"},
        {D, "1900-02-29T00:00:00Z"}, {D, "2100-02-29Z"}, {D, "1969-12-31T23:59:59Z"}, {D, "2020-13-01T00:00:00Z"},
        {D, "2020-00-10Z"}, {D, "2020-01-00Z"}, {D, "2020-04-31Z"}, {D, "2020-01-32T00:00:00Z"},
        {D, "2020-01-01T24:00:00Z"}, {D, "2020-01-01T00:60:00Z"}, {D, "2020-01-01T00:00:60Z"},
        {D, "0000-01-01T00:00:00Z"}, {D, "2020Z"}, {D, "2020-01Z"}, {D, "2020-01-02T03:04:05"},
        {D, " 2020-01-02T03:04:05Z"}, {D, "2020-01-02T3:04:05Z"}, {D, "2020-01-02T03:04:5Z"}, {D, "2020-01-02TZ"},
        {D, "2020-1-02Z"}, {D, "\uFF12\uFF10\uFF12\uFF10-01-01Z"},
        // Data: spaces anywhere, padding at the end, bits past the last byte.
        {B, "AAEC/w=="}, {B, "\n\tAAEC\n\t/w==\n"}, {B, ""}, {B, "AA=="}, {B, "AAA="}, {B, "AAAA"}, {B, "AB=="},
        {B, "+/+/"}, {B, "A"}, {B, "AAA"}, {B, "A==="}, {B, "AA=A"}, {B, "====", false}, {B, "AA!!AA==", false},
        {B, "AA==AAAA", false}, {B, "=AAAA", false}, {B, "AAA==", false}, {B, "AA\u00E9AA==", false},
    };
    std::vector<std::vector<uint8_t>> lists;
    for (const Row& row : rows) {
        const std::string list = std::string("<plist><") + elementOf(row.kind) + ">" + std::string(row.text) + "</" +
                                 elementOf(row.kind) + "></plist>";
        lists.emplace_back(list.begin(), list.end());
    }
    const std::vector<std::string> plistlib = plisttest::plistlibReads(lists);
    ASSERT_EQ(plistlib.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(std::string(elementOf(rows[i].kind)) + " '" + std::string(rows[i].text) + "'");
        const std::optional<std::string> line = plisttest::plistlibScalarLine(rows[i].kind, rows[i].text);
        if (rows[i].ourForm) {
            EXPECT_EQ(line ? *line + "\n" : "refused\n", plistlib[i]);
        } else {
            EXPECT_EQ(line, std::nullopt);
            EXPECT_NE(plistlib[i], "refused\n");
        }
    }
}
