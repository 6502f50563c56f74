// Text layout and drawing with a fixed font file (DejaVu Sans from Debian): line
// breaks, truncation within the width, alignment by ink box, stroke and shadow extents,
// font lookup by family name, the CJK fallback, and glyphs kept between draws.

// STD
#include <algorithm>
#include <cstring>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/TextRenderer.h"

namespace {

using platform::Font;
using platform::LineBreakMode;
using platform::TextAlignment;

// The font sits at a fixed path on disk, and every case that loads it needs the file there.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Records a failure without stopping when the font cannot be loaded; callers still dereference the
// result.
std::shared_ptr<Font> dejaVu(double size = 20) {
    auto font = Font::named(kDejaVu, size);
    EXPECT_NE(font, nullptr);
    return font;
}

// Widens each byte to one char32_t. This is right only for ASCII, because multi-byte UTF-8
// sequences are not decoded.
std::u32string u32(const char* ascii) { return std::u32string(ascii, ascii + std::strlen(ascii)); }

// The box of pixels above a threshold: {minX, minY, maxX, maxY}, or all −1 when empty.
struct InkBox {
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
    bool empty() const { return minX < 0; }
};

// Reads the last byte of each pixel, which is the only byte at 1 byte per pixel and alpha at 4,
// and counts 64 or more as ink. The first inked pixel seeds all four edges, so the min and max
// updates start from a real point.
InkBox inkBox(const std::vector<uint8_t>& pixels, int width, int height, int bytesPerPixel) {
    InkBox box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t v = pixels[(size_t(y) * width + x) * bytesPerPixel + (bytesPerPixel - 1)];
            if (v < 64) continue;
            if (box.empty()) box = {x, y, x, y};
            box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
        }
    return box;
}

struct Drawn {
    std::vector<uint8_t> pixels;
    InkBox ink;
};

// Allocates a zeroed bitmap and hands drawText a TextBitmap pointing into d.pixels, so the pixels
// land in d. It then measures the ink. By default it uses a plain paint, one byte per pixel and
// word wrap.
Drawn draw(const std::string& text, const Font& font, int width, int height, CGRect rect, TextAlignment alignment,
           const platform::TextPaint& paint = {}, int bytesPerPixel = 1, LineBreakMode mode = LineBreakMode::WordWrap) {
    Drawn d;
    d.pixels.assign(size_t(width) * height * bytesPerPixel, 0);
    platform::TextBitmap bitmap{d.pixels.data(), width, height, bytesPerPixel};
    platform::drawText(text, font, rect, mode, alignment, paint, bitmap);
    d.ink = inkBox(d.pixels, width, height, bytesPerPixel);
    return d;
}

// A family name, a system name or a file path all resolve. An unknown family, a missing file or
// size 0 give null.
TEST(TextRenderer, FontLookupByFamilyFileAndSystemName) {
    EXPECT_NE(Font::named("DejaVu Sans", 12), nullptr);
    EXPECT_NE(Font::named("Helvetica", 12), nullptr);
    EXPECT_NE(Font::named(kDejaVu, 12), nullptr);
    EXPECT_EQ(Font::named("No Such Family Anywhere", 12), nullptr);
    EXPECT_EQ(Font::named("/nonexistent/font.ttf", 12), nullptr);
    EXPECT_EQ(Font::named("DejaVu Sans", 0), nullptr);
}

// The same name and size give back the same shared_ptr. Another size gives a different Font that
// shares the loaded face.
TEST(TextRenderer, AFontIsResolvedOncePerNameAndSize) {
    const auto font = Font::named("Helvetica", 12);
    EXPECT_EQ(Font::named("Helvetica", 12), font);
    const auto larger = Font::named("Helvetica", 14);
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(larger, font);
    EXPECT_EQ(larger->face(), font->face()) << "sizes share the loaded face";
}

TEST(TextRenderer, WordWrapBreaksBetweenWordsAndSplitsOverlongWords) {
    auto font = dejaVu();
    const double wordWidth = platform::measureText("hello", *font, {}, LineBreakMode::WordWrap).width;
    // At 2.6 word widths, "hello world" (two words and a space) fits but a third word does not, so
    // the break falls before the last "hello".
    auto lines = platform::layoutText("hello world hello", *font, {wordWidth * 2.6, 0}, LineBreakMode::WordWrap);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u32("hello world"));
    EXPECT_EQ(lines[1].text, u32("hello"));

    // A word wider than the limit is split, and each piece stays within the width.
    lines = platform::layoutText("abcdefghij", *font, {wordWidth, 0}, LineBreakMode::WordWrap);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_LE(line.width, wordWidth);

    // A zero size sets no width limit, yet the newline still starts a second line.
    lines = platform::layoutText("one\ntwo", *font, {}, LineBreakMode::WordWrap);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, u32("two"));
}

TEST(TextRenderer, CharacterWrapFillsEachLine) {
    auto font = dejaVu();
    const double width = platform::measureText("hello w", *font, {}, LineBreakMode::WordWrap).width;
    // The width fits "hello w" plus half a pixel. Character wrap fills the first line to exactly
    // those seven characters, leaving "orld" for the next.
    auto lines = platform::layoutText("hello world", *font, {width + 0.5, 0}, LineBreakMode::CharacterWrap);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u32("hello w"));
    EXPECT_EQ(lines[1].text, u32("orld"));
}

TEST(TextRenderer, TruncationKeepsWithinWidthWithAnEllipsis) {
    auto font = dejaVu();
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    // The limit is the width of the first ten letters. Each truncating mode keeps one line within
    // it, with the ellipsis at the start, at the end, or strictly inside. More than five
    // characters shows that as much text as fits is kept.
    const double maxWidth = platform::measureText("abcdefghij", *font, {}, LineBreakMode::WordWrap).width;
    struct Case { LineBreakMode mode; size_t ellipsisAt; };  // ellipsisAt: npos = last
    const Case cases[] = {{LineBreakMode::TruncateHead, 0}, {LineBreakMode::TruncateTail, std::u32string::npos},
                          {LineBreakMode::TruncateMiddle, 1}};
    for (const Case& c : cases) {
        auto lines = platform::layoutText(text, *font, {maxWidth, 0}, c.mode);
        ASSERT_EQ(lines.size(), 1u);
        const std::u32string& line = lines[0].text;
        EXPECT_LE(lines[0].width, maxWidth);
        const size_t at = line.find(U'\u2026');
        ASSERT_NE(at, std::u32string::npos);
        if (c.ellipsisAt == 0) EXPECT_EQ(at, 0u);
        else if (c.ellipsisAt == std::u32string::npos) EXPECT_EQ(at, line.size() - 1);
        else EXPECT_TRUE(at > 0 && at < line.size() - 1);
        EXPECT_GT(line.size(), 5u);
    }
    // Clip keeps the line whole; drawing cuts it at the rectangle.
    auto clipped = platform::layoutText(text, *font, {maxWidth, 0}, LineBreakMode::Clip);
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_GT(clipped[0].width, maxWidth);
    // The bitmap is 400 pixels wide but the rectangle only maxWidth, so the ink must end within a
    // pixel of the rectangle's right edge.
    auto drawn = draw(text, *font, 400, 40, CGRectMake(0, 0, maxWidth, 40), TextAlignment::Left, {}, 1, LineBreakMode::Clip);
    EXPECT_LT(drawn.ink.maxX, int(maxWidth) + 1);
}

TEST(TextRenderer, HeightLimitDropsLinesThatDoNotFit) {
    auto font = dejaVu();
    const double lineHeight = font->lineHeight();
    // 2.5 line heights hold two whole lines, so "c" and "d" are dropped.
    auto lines = platform::layoutText("a\nb\nc\nd", *font, {100, lineHeight * 2.5}, LineBreakMode::WordWrap);
    EXPECT_EQ(lines.size(), 2u);
    // Three lines measure exactly three line heights, and empty text measures zero wide.
    EXPECT_EQ(platform::measureText("a\nb\nc", *font, {}, LineBreakMode::WordWrap).height, 3 * lineHeight);
    EXPECT_EQ(platform::measureText("", *font, {}, LineBreakMode::WordWrap).width, 0);
}

// Left ink starts within 3 pixels of 0, right ink ends within 4 of 200, and centred ink has its
// middle within 4 of 100.
TEST(TextRenderer, AlignmentPlacesTheInkBox) {
    auto font = dejaVu();
    const int width = 200, height = 40;
    const CGRect rect = CGRectMake(0, 0, width, height);
    auto left = draw("Wig", *font, width, height, rect, TextAlignment::Left);
    auto centre = draw("Wig", *font, width, height, rect, TextAlignment::Center);
    auto right = draw("Wig", *font, width, height, rect, TextAlignment::Right);
    ASSERT_FALSE(left.ink.empty());
    EXPECT_LE(left.ink.minX, 3);
    EXPECT_GE(right.ink.maxX, width - 4);
    const double centreMid = (centre.ink.minX + centre.ink.maxX) / 2.0;
    EXPECT_NEAR(centreMid, width / 2.0, 4);
    // Same glyphs, same rows.
    EXPECT_EQ(left.ink.minY, right.ink.minY);
    // Equal top rows and equal ink widths show that the same glyphs were moved, not drawn
    // differently.
    EXPECT_EQ(left.ink.maxX - left.ink.minX, right.ink.maxX - right.ink.minX);
}

// A stroke 6 wide reaches 3 pixels, half its width, past the fill on the left, the right and the
// top, each within 1 pixel.
TEST(TextRenderer, StrokeWidensTheInkAndShadowFollowsItsOffset) {
    auto font = dejaVu(24);
    const int width = 120, height = 60;
    const CGRect rect = CGRectMake(20, 10, 80, 40);
    platform::TextPaint plain;
    auto fill = draw("H", *font, width, height, rect, TextAlignment::Left, plain, 4);

    platform::TextPaint stroked;
    stroked.stroke = true;
    stroked.strokeWidth = 6;
    auto outline = draw("H", *font, width, height, rect, TextAlignment::Left, stroked, 4);
    EXPECT_NEAR(fill.ink.minX - outline.ink.minX, 3, 1);
    EXPECT_NEAR(outline.ink.maxX - fill.ink.maxX, 3, 1);
    EXPECT_NEAR(fill.ink.minY - outline.ink.minY, 3, 1);

    // The shadow alone: fill transparent; a positive height moves it up.
    platform::TextPaint shadowed;
    shadowed.fill[3] = 0;
    shadowed.shadow = true;
    // Offset 7 moves the shadow 7 pixels right. A height of 5 moves it up, so in the top-down
    // bitmap its top row is 5 smaller.
    shadowed.shadowOffset = {7, 5};
    auto shadow = draw("H", *font, width, height, rect, TextAlignment::Left, shadowed, 4);
    // Shadow alpha is one third: look for any coverage.
    InkBox box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (shadow.pixels[(size_t(y) * width + x) * 4 + 3] >= 40) {
                if (box.empty()) box = {x, y, x, y};
                box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
            }
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box.minX - fill.ink.minX, 7);
    EXPECT_EQ(box.minY - fill.ink.minY, -5);
}

// The fill is red 1, green 0.5, blue 0, written premultiplied. In every pixel, blank ones
// included, red is at most alpha, green is half of alpha within rounding, and blue is 0.
TEST(TextRenderer, PremultipliedFillColour) {
    auto font = dejaVu(30);
    platform::TextPaint paint;
    paint.fill[0] = 1, paint.fill[1] = 0.5f, paint.fill[2] = 0;
    auto drawn = draw("I", *font, 40, 40, CGRectMake(5, 0, 30, 40), TextAlignment::Left, paint, 4);
    ASSERT_FALSE(drawn.ink.empty());
    for (size_t i = 0; i < drawn.pixels.size(); i += 4) {
        const uint8_t* p = &drawn.pixels[i];
        EXPECT_LE(p[0], p[3]);
        EXPECT_NEAR(p[1], p[3] / 2.0, 1.5);
        EXPECT_EQ(p[2], 0);
    }
}

TEST(TextRenderer, ChineseFallsBackToAFaceWithTheGlyphs) {
    auto font = dejaVu(24);
    auto drawn = draw("\xE7\xA7\xBB\xE9\x99\xA4\xE5\xB9\xBF\xE5\x91\x8A", *font, 160, 40, CGRectMake(0, 0, 160, 40),
                      TextAlignment::Left);  // 移除广告
    ASSERT_FALSE(drawn.ink.empty());
    // Ink over 60 pixels wide means the four characters drew as visible glyphs.
    EXPECT_GT(drawn.ink.maxX - drawn.ink.minX, 60);
}

// The cases cover fill, stroke, blurred shadow and both together, mixed scripts, truncation and
// clipping, at 1 and 4 bytes per pixel. Each is drawn once from empty caches, then all are drawn
// again with caches kept, and every bitmap must match byte for byte.
TEST(TextRenderer, GlyphsKeptFromEarlierDrawsDrawTheSameBitmaps) {
    platform::TextPaint filled;
    filled.fill[1] = 0.8f, filled.fill[2] = 0.2f;
    platform::TextPaint stroked = filled;
    stroked.stroke = true;
    stroked.strokeWidth = 3;
    stroked.strokeColor[2] = 0.5f;
    platform::TextPaint shadowed = filled;
    shadowed.shadow = true;
    shadowed.shadowOffset = {2, 3};
    shadowed.shadowBlur = 4;
    platform::TextPaint both = stroked;
    both.shadow = true;
    both.shadowOffset = {2, 3};
    both.shadowBlur = 4;
    struct Case {
        const char* text;
        const char* font;
        double size;
        LineBreakMode mode;
        // A reference into the TextPaint objects above, which outlive the cases array.
        const platform::TextPaint& paint;
        int bytesPerPixel;
    };
    const Case cases[] = {
        {"Score 12345", kDejaVu, 20, LineBreakMode::WordWrap, filled, 1},
        {"Best 987\nLevel 3", "Helvetica", 35, LineBreakMode::WordWrap, stroked, 4},
        {"+120", "Helvetica", 50, LineBreakMode::WordWrap, both, 4},
        {"\xE7\xA7\xBB\xE9\x99\xA4\xE5\xB9\xBF\xE5\x91\x8A ads", kDejaVu, 24, LineBreakMode::WordWrap, both, 4},
        {"abcdefghijklmnopqrstuvwxyz truncated", kDejaVu, 18, LineBreakMode::TruncateTail, filled, 4},
        {"abcdefghijklmnopqrstuvwxyz truncated", kDejaVu, 18, LineBreakMode::TruncateMiddle, shadowed, 4},
        {"abcdefghijklmnopqrstuvwxyz clipped", kDejaVu, 18, LineBreakMode::Clip, stroked, 4},
    };
    const int width = 200, height = 100;
    // Looks the font up again on every draw, so the second round also goes through fonts resolved
    // earlier.
    auto drawCase = [&](const Case& c) {
        auto font = Font::named(c.font, c.size);
        EXPECT_NE(font, nullptr) << c.font;
        return draw(c.text, *font, width, height, CGRectMake(2, 3, 150, 90), TextAlignment::Center, c.paint,
                    c.bytesPerPixel, c.mode)
            .pixels;
    };
    // Each drawn from nothing kept, then again, after the others, from what they kept.
    std::vector<std::vector<uint8_t>> fresh;
    for (const Case& c : cases) {
        // Emptying the caches before each first draw means no case reuses glyphs kept by another.
        platform::purgeTextCaches();
        fresh.push_back(drawCase(c));
        // Each first drawing must hold some nonzero byte, so the comparison below never matches
        // two blank bitmaps.
        EXPECT_NE(std::count(fresh.back().begin(), fresh.back().end(), 0), ptrdiff_t(fresh.back().size())) << c.text;
    }
    // No purge in this round, so each case draws with glyphs kept from all seven earlier draws.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(drawCase(cases[i]), fresh[i]) << cases[i].text;
}

}  // namespace
