// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cmath>

// Vexel
#include "engine/base/vxPointMath.h"

namespace {

TEST(vxPointMathTest, NextPowerOfTwo) {
    // 0 stays 0 and exact powers stay as they are. Past 2^31 the answer reaches 2^32, so results
    // are not limited to 32 bits.
    const std::pair<uint64_t, uint64_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {33, 64}, {64, 64},
                                                   {65, 128}, {1000, 1024}, {1ull << 31, 1ull << 31},
                                                   {(1ull << 31) + 1, 1ull << 32}, {1ull << 32, 1ull << 32}};
    for (auto [value, expected] : cases) EXPECT_EQ(nextPowerOfTwo(value), expected) << value;
}

TEST(vxPointMathTest, ClampFloatAcceptsTheBoundsInEitherOrder) {
    struct Case {
        float v, m1, m2, expected;
    };
    // Bounds given as 10, 0 and as 0, 10 clamp the same way: −1 becomes 0 and 11 becomes 10.
    const Case cases[] = {{5, 10, 0, 5}, {-1, 10, 0, 0}, {11, 10, 0, 10}, {5, 0, 10, 5}, {-1, 0, 10, 0}};
    for (const Case& c : cases) EXPECT_EQ(clampFloat(c.v, c.m1, c.m2), c.expected) << c.v;
    // pointClamp clamps each axis on its own: x −5 rises to 0, and y 50 drops to 10.
    EXPECT_EQ(pointClamp({-5, 50}, {0, 0}, {10, 10}), (CGPoint{0, 10}));
}

TEST(vxPointMathTest, ScalarHelpers) {
    EXPECT_EQ(squareFloat(-3), 9);
    // The expected value is 180 × 0.017453 = 3.14154 within float precision, so the conversion
    // uses that six-digit factor rather than full π / 180.
    EXPECT_FLOAT_EQ(degreesToRadians(180), 180 * 0.017453f);
    EXPECT_EQ(maxFloat(1, 2), 2);
    EXPECT_EQ(maxFloat(2, 1), 2);
    // Equal values answer the second: +0 and −0 tell them apart.
    EXPECT_TRUE(std::signbit(maxFloat(0.0f, -0.0f)));
}

TEST(vxPointMathTest, LengthsAndInterpolation) {
    EXPECT_FLOAT_EQ(pointLength({3, 4}), 5);
    EXPECT_FLOAT_EQ(pointDistance({1, 1}, {4, 5}), 5);
    const CGPoint n = pointNormalize({3, 4});
    EXPECT_NEAR(n.x, 0.6, 1e-6);
    EXPECT_NEAR(n.y, 0.8, 1e-6);
    // A quarter of the way along: (10 · 0.25, 20 · 0.25) = (2.5, 5).
    EXPECT_EQ(pointLerp({0, 0}, {10, 20}, 0.25f), (CGPoint{2.5, 5}));
}

TEST(vxPointMathTest, RotateByAngleIsCounterClockwiseAboutThePivot) {
    // (2, 1) is one unit right of the pivot (1, 1). A quarter turn counterclockwise puts it one
    // unit above, at (1, 2).
    const CGPoint rotated = pointRotateByAngle({2, 1}, {1, 1}, static_cast<float>(M_PI / 2));
    EXPECT_NEAR(rotated.x, 1, 1e-6);
    EXPECT_NEAR(rotated.y, 2, 1e-6);
}

TEST(vxPointMathTest, LineIntersection) {
    struct Case {
        const char* name;
        CGPoint A, B, C, D;
        bool hit;
        float s, t;  // expected when they are written
    };
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f},
        {"beyond the segments", {0, 0}, {1, 0}, {3, -1}, {3, 1}, true, 3, 0.5f},
        {"collinear: undivided", {0, 0}, {1, 0}, {2, 0}, {3, 0}, true, 0, 0},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, -1, -1},
        {"degenerate AB", {1, 1}, {1, 1}, {0, 0}, {2, 2}, false, 42, 42},
        {"degenerate CD", {0, 0}, {2, 2}, {1, 1}, {1, 1}, false, 42, 42},
    };
    // s and t start at 42, so a case expecting 42 shows they were left unwritten, as both
    // degenerate cases expect. Parallel lines answer false but still write −1. In the case beyond
    // the segments, AB's line reaches x = 3 at s = 3, halfway along CD, so a hit is reported
    // outside 0..1.
    for (const Case& c : cases) {
        float s = 42, t = 42;
        EXPECT_EQ(pointLineIntersect(c.A, c.B, c.C, c.D, &s, &t), c.hit) << c.name;
        EXPECT_FLOAT_EQ(s, c.s) << c.name;
        EXPECT_FLOAT_EQ(t, c.t) << c.name;
    }
}

}  // namespace
