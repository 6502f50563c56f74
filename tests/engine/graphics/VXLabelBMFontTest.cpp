// Bitmap-font labels on a real GL context: glyph placement with offsets and kerning at
// content scale 1 and 2, lines, wrapping, alignment, sprite reuse, colour and drawing.

// STD
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXBMFontConfiguration.h"
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/graphics/VXSprite.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXLayerColor.h"
#include "tests/engine/graphics/LabelTestSupport.h"

namespace {

// Fixture for bitmap-font label tests on a live GL context. Before each test it writes a small
// font description and a 64 × 64 white page image, so any test can build a label from "small.fnt".
// The helpers find a glyph sprite by its tag and count the visible glyph sprites; a glyph's tag is
// its character's index in the string. The placement, wrap and alignment suites derive from this
// fixture and take their rows as parameters. Their expected positions and sizes are traced by hand
// from the font metrics.
class VXLabelBMFontTest : public label_test::LabelGLTest {
protected:
    // The base set-up runs first. The page image must exist before any label loads, because the
    // fonts written in this file name page.png as their page.
    void SetUp() override {
        LabelGLTest::SetUp();
        writeText("small.fnt", label_test::kSmallFont);
        writeWhitePNG("page.png", 64, 64);
    }
    // The tag is the character index, so in "A?B" tag 2 is B even though '?' has no sprite. If no
    // child has the tag, the cast passes the null result through, and the caller's ASSERT catches
    // it.
    static VXSprite* glyph(VXLabelBMFont* label, int64_t tag) {
        return static_cast<VXSprite*>(label->getChildByTag(tag));
    }
    // Reused sprites stay children when a shorter string hides them, so childrenCount alone would
    // overstate what is shown. Each child's visible() flag adds 0 or 1.
    static uint64_t visibleGlyphs(VXLabelBMFont* label) {
        uint64_t visible = 0;
        for (uint64_t i = 0; i < label->childrenCount(); ++i)
            visible += static_cast<VXNode*>(label->children()->objectAtIndex(i))->visible();
        return visible;
    }
};

// The label makes one glyph sprite per character and defaults to a centred anchor.
TEST_F(VXLabelBMFontTest, ShowsAStringInABitmapFont) {
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("AB", "small.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "AB");
    EXPECT_EQ(label->childrenCount(), 2u);
    EXPECT_EQ(label->anchorPoint(), CGPointMake(0.5, 0.5));
    EXPECT_EQ(label->fntFile(), "small.fnt");
}

// One row of the placement suite: the content scale, the text, the expected sprite positions, and
// the label's final content size in points.
struct PlacementCase {
    float scale;
    std::string text;
    std::vector<CGPoint> positions;  // by tag; a glyph without sprite is skipped by tag
    // Character indices, in step with positions. A line feed or an unknown character still uses up
    // an index, which is why "A\nB" checks tags 0 and 2.
    std::vector<int64_t> tags;
    CGSize contentSize;
};

// Names a failing row by its scale and quoted text instead of raw struct bytes.
void PrintTo(const PlacementCase& row, std::ostream* out) {
    *out << "scale " << row.scale << " " << ::testing::PrintToString(row.text);
}

class GlyphPlacementTest : public VXLabelBMFontTest, public ::testing::WithParamInterface<PlacementCase> {};

// The content scale is set before the label is built, so layout divides the font's pixel metrics
// by it. At scale 2, "AB" lands at (3, 5) and (7, 5), half of the scale-1 (6, 10) and (14, 10).
TEST_P(GlyphPlacementTest, PlacesGlyphsWithOffsetsAndKerning) {
    const PlacementCase& c = GetParam();
    setContentScale(c.scale);
    VXLabelBMFont* label = VXLabelBMFont::labelWithString(c.text, "small.fnt");
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(c.positions.size(), c.tags.size());
    for (size_t i = 0; i < c.tags.size(); ++i) {
        VXSprite* sprite = glyph(label, c.tags[i]);
        ASSERT_NE(sprite, nullptr) << "tag " << c.tags[i];
        EXPECT_EQ(sprite->position(), c.positions[i]) << "tag " << c.tags[i];
        // Each sprite's z order equals its tag, so glyphs draw in string order.
        EXPECT_EQ(sprite->zOrder(), c.tags[i]);
    }
    // The width is the final pen plus any overhang of the last image. For "BA" the pen ends at 9 +
    // 12 = 21.
    EXPECT_EQ(label->contentSize(), c.contentSize);
}

// A at pen 0: (0 + 1 + 10/2, 0 + 20 − 2 − 16/2) = (6, 10), advance 12. B after A is kerned
// −2: (12 + 0 + 8/2 − 2, 10) = (14, 10). The pen ends at 19 = the width (B's image ends
// before its advance).
INSTANTIATE_TEST_SUITE_P(
    Scales, GlyphPlacementTest,
    ::testing::Values(
        PlacementCase{1, "AB", {{6, 10}, {14, 10}}, {0, 1}, {19, 20}},
        PlacementCase{2, "AB", {{3, 5}, {7, 5}}, {0, 1}, {9.5, 10}},
        PlacementCase{1, "BA", {{4, 10}, {9 + 6, 10}}, {0, 1}, {21 + 0, 20}},
        // Two lines: the first line sits one line height up; kerning crosses the line break.
        PlacementCase{1, "A\nB", {{6, 30}, {2, 10}}, {0, 2}, {12, 40}},
        PlacementCase{2, "A\nB", {{3, 15}, {1, 5}}, {0, 2}, {6, 20}},
        // A character outside the font neither draws nor advances, and B is kerned against A.
        PlacementCase{1, "A?B", {{6, 10}, {14, 10}}, {0, 2}, {19, 20}},
        // A trailing line feed adds no line.
        PlacementCase{1, "A\n", {{6, 10}}, {0}, {12, 20}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The W glyph is 20 wide but advances 15. After "WW" the pen is at 30, and the second image ends
// at 15 + 20 = 35, so the width grows by the 5-point overhang. The height is the font's line
// height of 10.
TEST_F(VXLabelBMFontTest, LastGlyphWiderThanItsAdvanceWidensTheLabel) {
    writeText("wide.fnt", "common lineHeight=10\npage id=0 file=\"page.png\"\n"
                          "char id=87 x=0 y=0 width=20 height=10 xoffset=0 yoffset=0 xadvance=15\n");
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("WW", "wide.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->contentSize(), CGSizeMake(30 + 20 - 15, 10));
}

// Sprites are kept by tag across setString. Growing to four characters adds children. Shrinking to
// "A" keeps all four children and hides three. The size is recomputed for "A" alone: its advance
// of 12 by the line height of 20.
TEST_F(VXLabelBMFontTest, GlyphSpritesAreReusedAcrossStrings) {
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("AB", "small.fnt");
    VXSprite* first = glyph(label, 0);
    label->setString("BA");
    EXPECT_EQ(glyph(label, 0), first);
    EXPECT_EQ(label->childrenCount(), 2u);
    label->setString("ABAB");
    EXPECT_EQ(label->childrenCount(), 4u);
    label->setString("A");
    EXPECT_EQ(label->childrenCount(), 4u);
    EXPECT_EQ(visibleGlyphs(label), 1u);
    EXPECT_EQ(label->contentSize(), CGSizeMake(12, 20));
}

// An empty string hides every glyph but skips the size update, so the label stays 19 × 20 from
// "AB".
TEST_F(VXLabelBMFontTest, EmptyStringHidesEveryGlyphAndKeepsTheSize) {
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("AB", "small.fnt");
    label->setString("");
    EXPECT_EQ(visibleGlyphs(label), 0u);
    EXPECT_EQ(label->contentSize(), CGSizeMake(19, 20));
    EXPECT_EQ(label->string(), "");
}

// Kerning is looked up by ordered pair. A then B gives −2, B then A has no entry and gives 0, and
// a first character the font lacks (0xFFFF) gives 0.
TEST_F(VXLabelBMFontTest, KerningAmountLooksUpPairs) {
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("", "small.fnt");
    EXPECT_EQ(label->kerningAmountForFirst('A', 'B'), -2);
    EXPECT_EQ(label->kerningAmountForFirst('B', 'A'), 0);
    EXPECT_EQ(label->kerningAmountForFirst(0xFFFF, 'A'), 0);
}

// One row of the wrap suite: the label width and the expected string after wrapping. A width of −1
// leaves the text unwrapped.
struct WrapCase {
    float width;
    std::string text;
    std::string wrapped;
};

void PrintTo(const WrapCase& row, std::ostream* out) {
    *out << "width " << row.width << " " << ::testing::PrintToString(row.text);
}

class WrapTest : public VXLabelBMFontTest, public ::testing::WithParamInterface<WrapCase> {};

// Only the resulting string is checked. Wrapping shows up as line feeds inserted in place of
// blanks.
TEST_P(WrapTest, WrapsWholeWordsToTheWidth) {
    VXLabelBMFont* label = VXLabelBMFont::labelWithString(GetParam().text, "small.fnt", GetParam().width,
                                                          kVXBMFontAlignmentLeft);
    ASSERT_NE(label, nullptr);
    // With width 45, "AB AB" ends at 43 and fits, so only the third word moves. With width 30
    // every word after the first starts a line. A single word wider than the width is never split.
    EXPECT_EQ(label->string(), GetParam().wrapped);
}

// "AB" spans 0..18, the blank advances 6, so the second word starts at 26 and ends at 43.
INSTANTIATE_TEST_SUITE_P(
    Widths, WrapTest,
    ::testing::Values(WrapCase{100, "AB AB AB", "AB AB AB"},
                      WrapCase{30, "AB AB AB", "AB\nAB\nAB"},
                      WrapCase{45, "AB AB AB", "AB AB\nAB"},
                      WrapCase{-1, "AB AB AB", "AB AB AB"},
                      // Blanks at the end of a broken line are removed.
                      WrapCase{30, "AB   AB", "AB\nAB"},
                      // A word wider than the width: one break before it, none inside it.
                      WrapCase{20, "A ABABAB", "A\nABABAB"},
                      WrapCase{20, "ABABAB", "ABABAB"},
                      WrapCase{20, "ABABAB A", "ABABAB\nA"},
                      // Line feeds of the text are kept.
                      WrapCase{100, "AB\nAB", "AB\nAB"},
                      WrapCase{30, "AB\nAB AB", "AB\nAB\nAB"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// setWidth wraps again from the text as first set, not from the already wrapped string. A width of
// 0 means no wrapping, so the blank comes back.
TEST_F(VXLabelBMFontTest, WidthChangeWrapsAgainFromTheTextAsSet) {
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("AB AB", "small.fnt", 30, kVXBMFontAlignmentLeft);
    EXPECT_EQ(label->string(), "AB\nAB");
    label->setWidth(0);
    EXPECT_EQ(label->string(), "AB AB");
}

// One row of the alignment suite: the alignment value, the expected x of each listed tag, and tags
// that skip line-feed indices.
struct AlignCase {
    int32_t alignment;
    std::string text;
    std::vector<int64_t> tags;
    std::vector<double> xs;
};

void PrintTo(const AlignCase& row, std::ostream* out) {
    *out << "alignment " << row.alignment << " " << ::testing::PrintToString(row.text);
}

class AlignmentTest : public VXLabelBMFontTest, public ::testing::WithParamInterface<AlignCase> {};

// A width of −1 disables wrapping, so only the text's own line feeds make lines. Each line is
// shifted by the label width minus that line's width (all of it for right, half for centre). With
// "A" 11 wide in a 19-wide label, right adds 8 and centre adds 4.5. Alignment 7 is not one of the
// named values and lays out as left.
TEST_P(AlignmentTest, ShiftsEachLineByItsOwnWidth) {
    const AlignCase& c = GetParam();
    VXLabelBMFont* label = VXLabelBMFont::labelWithString(c.text, "small.fnt", -1, c.alignment);
    ASSERT_NE(label, nullptr);
    // EXPECT_FLOAT_EQ tolerates the half-point offsets of centring.
    for (size_t i = 0; i < c.tags.size(); ++i)
        EXPECT_FLOAT_EQ(float(glyph(label, c.tags[i])->position().x), float(c.xs[i])) << "tag " << c.tags[i];
}

// "AB" is 18 wide (B's right edge), "A" 11; the label is 19 wide.
INSTANTIATE_TEST_SUITE_P(
    Alignments, AlignmentTest,
    ::testing::Values(AlignCase{kVXBMFontAlignmentLeft, "AB\nA", {0, 1, 3}, {6, 14, 6}},
                      AlignCase{kVXBMFontAlignmentRight, "AB\nA", {0, 1, 3}, {6 + 1, 14 + 1, 6 + 8}},
                      AlignCase{kVXBMFontAlignmentCenter, "AB\nA", {0, 1, 3}, {6 + 0.5, 14 + 0.5, 6 + 4.5}},
                      // The empty first line counts, so the next line's glyphs are found by index.
                      AlignCase{kVXBMFontAlignmentRight, "\nA\nAB", {1, 3, 4}, {6 + 8, 6 + 1, 14 + 1}},
                      AlignCase{7, "AB\nA", {0, 1, 3}, {6, 14, 6}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Colour and opacity set on the label appear in every glyph's displayed values, including glyphs
// made by a later, longer string.
TEST_F(VXLabelBMFontTest, ColourAndOpacityReachTheGlyphs) {
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("AB", "small.fnt");
    label->setColor({200, 100, 50});
    label->setOpacity(128);
    EXPECT_EQ(glyph(label, 1)->displayedColor(), (_vxColor3B{200, 100, 50}));
    EXPECT_EQ(glyph(label, 1)->displayedOpacity(), 128);
    // Glyphs made later take the label's displayed values.
    label->setString("ABA");
    EXPECT_EQ(glyph(label, 2)->displayedColor(), (_vxColor3B{200, 100, 50}));
    EXPECT_EQ(glyph(label, 2)->displayedOpacity(), 128);

    // With colour cascade off, the label's own colour changes but the glyphs keep the displayed
    // colour they already had.
    label->setCascadeColorEnabled(false);
    label->setColor({10, 20, 30});
    EXPECT_EQ(label->color(), (_vxColor3B{10, 20, 30}));
    EXPECT_EQ(glyph(label, 0)->displayedColor(), (_vxColor3B{200, 100, 50}));
}

// The parent cascades, so the label's displayed colour is its own times the parent's, component by
// component over 255. Red is 255 × 128 / 255 = 128, green is 128 × 255 / 255 = 128, and blue stays
// 255.
TEST_F(VXLabelBMFontTest, ParentColourCascadesThroughTheLabel) {
    VXLayerColor* parent = VXLayerColor::layerWithColor({255, 255, 255, 255});
    parent->setCascadeColorEnabled(true);
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("A", "small.fnt");
    parent->addChild(label);
    parent->setColor({128, 255, 255});
    label->setColor({255, 128, 255});
    EXPECT_EQ(label->displayedColor(), (_vxColor3B{128, 128, 255}));
    EXPECT_EQ(glyph(label, 0)->displayedColor(), (_vxColor3B{128, 128, 255}));
}

TEST_F(VXLabelBMFontTest, GlyphsFollowTheLabelWithItsCascadeOff) {
    // Unlike a plain colour node, the label passes its displayed values on whatever its flags.
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("A", "small.fnt");
    // Both cascade flags are turned off, then the displayed values are pushed in directly, the way
    // a parent would push them.
    label->setCascadeColorEnabled(false);
    label->setCascadeOpacityEnabled(false);
    label->updateDisplayedColor({128, 64, 255});
    label->updateDisplayedOpacity(100);
    EXPECT_EQ(glyph(label, 0)->displayedColor(), (_vxColor3B{128, 64, 255}));
    EXPECT_EQ(glyph(label, 0)->displayedOpacity(), 100);
}

// A font file that cannot be read makes the factory return null instead of a label with no font.
TEST_F(VXLabelBMFontTest, MissingFontGivesNoLabel) {
    EXPECT_EQ(VXLabelBMFont::labelWithString("AB", "missing.fnt"), nullptr);
}

// A failed setFntFile returns false and keeps the old configuration and name. A later layout of
// "BA" still uses the small font: A lands at 9 + 6 = 15, as in the placement rows.
TEST_F(VXLabelBMFontTest, UnreadableFontFileKeepsTheOldFont) {
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("AB", "small.fnt");
    VXBMFontConfiguration* before = label->configuration();
    EXPECT_FALSE(label->setFntFile("missing.fnt"));
    EXPECT_EQ(label->configuration(), before);
    EXPECT_EQ(label->fntFile(), "small.fnt");
    label->setString("BA");
    EXPECT_EQ(glyph(label, 1)->position(), CGPointMake(15, 10));
}

// In big.fnt, A advances 30, its image is 10 × 16 with no offsets, and the line height is 40. The
// second A is at (30 + 10/2, 40 − 16/2) = (35, 32), and the label is 2 × 30 = 60 by 40. The small
// font's kerning no longer applies.
TEST_F(VXLabelBMFontTest, NewFontFileLaysOutAgain) {
    writeText("big.fnt", "common lineHeight=40\npage id=0 file=\"page.png\"\n"
                         "char id=65 x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=30\n");
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("AA", "small.fnt");
    EXPECT_TRUE(label->setFntFile("big.fnt"));
    EXPECT_EQ(glyph(label, 1)->position(), CGPointMake(35, 32));
    EXPECT_EQ(label->contentSize(), CGSizeMake(60, 40));
}

// With a zero anchor at (10, 10), A's image starts at x 10 + 1 = 11 and y 10 + (20 − 2 − 16) = 12.
// Pixel (40, 20) lies beyond the label's right edge at 10 + 19 = 29, and (15, 5) lies below its
// bottom at 10.
TEST_F(VXLabelBMFontTest, DrawsItsGlyphsFromThePage) {
    VXLabelBMFont* label = VXLabelBMFont::labelWithString("AB", "small.fnt");
    label->setAnchorPoint(CGPointZero);
    label->setPosition(CGPointMake(10, 10));
    label->visit();
    // Inside A's image (x 11..21, y 12..28) and between the lines, outside every glyph.
    EXPECT_EQ(readPixel(15, 20), (_vxColor4B{255, 255, 255, 255}));
    EXPECT_EQ(readPixel(40, 20), (_vxColor4B{0, 0, 0, 255}));
    EXPECT_EQ(readPixel(15, 5), (_vxColor4B{0, 0, 0, 255}));
}

}  // namespace
