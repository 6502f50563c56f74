// Letterboxing: where content is shown in a container, points mapped back through it, and
// window sizes fitted to a desktop.

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/Letterbox.h"

namespace {

TEST(LetterboxTest, CentresTheLargestRectangleOfTheContentsAspect) {
    struct Case { CGSize content, container; CGRect expected; };
    const Case cases[] = {
        {{750, 1334}, {750, 1334}, {{0, 0}, {750, 1334}}},
        {{100, 200}, {200, 200}, {{50, 0}, {100, 200}}},
        {{200, 100}, {200, 200}, {{0, 50}, {200, 100}}},
        {{100, 100}, {0, 100}, CGRectZero},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::letterbox(c.content, c.container), c.expected);
}

TEST(LetterboxTest, WindowPointsMapBackToTheContent) {
    struct Case {
        CGSize container;
        CGPoint windowPoint, contentPoint;
    };
    const CGSize content{300, 400};
    const Case cases[] = {
        {{300, 400}, {150, 200}, {150, 200}},
        {{800, 400}, {250, 100}, {0, 100}},    // bars left and right, 250 wide
        {{600, 1600}, {300, 400}, {150, 0}},   // bars above and below, scaled 2×
        {{800, 400}, {100, 100}, {-150, 100}}, // on a bar: outside the content
        {{0, 400}, {10, 20}, {10, 20}},        // no window: unmapped
    };
    for (const Case& c : cases) {
        const CGPoint p = platform::pointThroughLetterbox(c.windowPoint, content, c.container);
        EXPECT_DOUBLE_EQ(p.x, c.contentPoint.x) << c.container.width << "x" << c.container.height;
        EXPECT_DOUBLE_EQ(p.y, c.contentPoint.y) << c.container.width << "x" << c.container.height;
    }
}

TEST(LetterboxTest, WindowsLargerThanTheDesktopAreScaledDownAtTheirAspect) {
    struct Case {
        CGSize size, usable, fitted;
    };
    const Case cases[] = {
        {{768, 1024}, {1920, 1053}, {768, 1024}},  // fits: unchanged, never scaled up
        {{768, 1024}, {1280, 800}, {600, 800}},
        {{1536, 2048}, {1920, 1053}, {789, 1053}},  // whole pixels, rounded down
        {{1136, 640}, {1024, 768}, {1024, 576}},
    };
    for (const Case& c : cases) {
        const CGSize fitted = platform::fitWithin(c.size, c.usable);
        EXPECT_EQ(fitted.width, c.fitted.width) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(fitted.height, c.fitted.height) << c.size.width << "x" << c.size.height;
    }
}

}  // namespace
