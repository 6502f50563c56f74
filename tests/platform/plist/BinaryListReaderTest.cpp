// How a binary list's values read.

// STD
#include <cstdint>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "tests/support/HandWrittenBinaryList.h"

using platform::PropertyList;

TEST(BinaryListReaderTest, AUidReadsAsTheNumberItIsWithNoSign) {
    struct Case {
        std::vector<uint8_t> uid;
        const char* number;  // none: refused
    };
    const Case cases[] = {
        {{0x80, 0x05}, "5"},
        {{0x81, 0xFF, 0xFF}, "65535"},
        {{0x87, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "9223372036854775807"},
        {{0x87, 0x80, 0, 0, 0, 0, 0, 0, 0}, "9223372036854775808"},
        {{0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "18446744073709551615"},
        {{0x88, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "18446744073709551615"},
        // Past 64 bits, which no integer of ours holds.
        {{0x88, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
        {{0x8F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number ? c.number : "refused");
        const std::vector<uint8_t> bytes = plisttest::binaryList({{0xA1, 0x01}, c.uid});
        std::string refusal;
        const PropertyList list = PropertyList::fromMemory(bytes.data(), bytes.size(), "uid", refusal);
        if (!c.number) {
            EXPECT_EQ(refusal, "a malformed binary list");
            continue;
        }
        EXPECT_EQ(list[0].kind(), PropertyList::Kind::Integer);
        EXPECT_EQ(list[0].asString(), c.number);
    }
}
