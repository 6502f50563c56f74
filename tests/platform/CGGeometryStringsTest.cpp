// Geometry read from sheet strings: braces, blanks and signs as sheets write them, and
// malformed text answering zero values.

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/CGGeometryStrings.h"

namespace {

TEST(CGGeometryStrings, ReadNumbersInOrder) {
    struct Case { const char* text; CGRect rect; CGPoint point; };
    const Case cases[] = {
        {"{{10,20},{30,40}}", {{10, 20}, {30, 40}}, {10, 20}},
        {"{{ -1.5 , 2 }, { 3e1, .25 }}", {{-1.5, 2}, {30, 0.25}}, {-1.5, 2}},
        {"{2,-3}", CGRectZero, {2, -3}},
        {"{a-1, b}", CGRectZero, CGPointZero},
        {"", CGRectZero, CGPointZero},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CGRectFromString(c.text), c.rect) << c.text;
        EXPECT_EQ(CGPointFromString(c.text), c.point) << c.text;
        EXPECT_EQ(CGSizeFromString(c.text), (CGSize{c.point.x, c.point.y})) << c.text;
    }
}

}  // namespace
