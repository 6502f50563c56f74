// Atlas nodes and character-map labels: tile texture coordinates at content scale 1
// and 2, growth, colour with opacity, hostile maps, drawing, and the statistics glyphs.

// STD
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXAtlasNode.h"
#include "engine/graphics/VXLabelAtlas.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/base/VXException.h"
#include "engine/runtime/vxFPSImages.h"
#include "platform/ImageDecoder.h"
#include "tests/engine/graphics/LabelTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

// quad reads the i-th quad of the label's texture atlas; the quads follow the string's characters
// in order.
class VXLabelAtlasTest : public label_test::LabelGLTest {
protected:
    static const _vxV3F_C4B_T2F_Quad& quad(VXLabelAtlas* label, uint64_t i) {
        return label->textureAtlas()->quadsForReading()[i];
    }
};

// 120 × 32 pixels cut into 12 × 32 tiles gives 10 a row and one row; "10" needs two quads, 2 × 12
// = 24 points wide.
TEST_F(VXLabelAtlasTest, ShowsDigitsFromACharacterMap) {
    writeWhitePNG("digits.png", 120, 32);
    VXLabelAtlas* label = VXLabelAtlas::labelWithString("10", "digits.png", 12, 32, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "10");
    EXPECT_EQ(label->contentSize(), CGSizeMake(24, 32));
    EXPECT_EQ(label->quadsToDraw(), 2u);
    EXPECT_EQ(label->itemsPerRow(), 10u);
    EXPECT_EQ(label->itemsPerColumn(), 1u);
}

struct TileCase {
    float scale;
    int pixelsWide, pixelsHigh;
};

// Names a row by its scale in test output.
void PrintTo(const TileCase& row, std::ostream* out) { *out << "scale " << row.scale; }

class TileCoordinatesTest : public VXLabelAtlasTest, public ::testing::WithParamInterface<TileCase> {};

// Tiles of 12 × 32 points; the same map at scale 2 has twice the pixels and the same coordinates.
TEST_P(TileCoordinatesTest, QuadsCutTheirTileAndStandSideBySide) {
    setContentScale(GetParam().scale);
    writeWhitePNG("digits.png", GetParam().pixelsWide, GetParam().pixelsHigh);
    VXLabelAtlas* label = VXLabelAtlas::labelWithString("10", "digits.png", 12, 32, '0');
    ASSERT_NE(label, nullptr);
    // W and H are the texture's size in points: 240 / 2 and 120 / 1 both give 120, so both scales
    // expect the same coordinates.
    const float W = float(label->texture()->pixelsWide()) / GetParam().scale;
    const float H = float(label->texture()->pixelsHigh()) / GetParam().scale;
    // '1' is tile 1, '0' tile 0.
    EXPECT_FLOAT_EQ(quad(label, 0).tl.texCoords.u, 12 / W);
    EXPECT_FLOAT_EQ(quad(label, 0).tr.texCoords.u, 24 / W);
    EXPECT_FLOAT_EQ(quad(label, 1).bl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(quad(label, 1).br.texCoords.u, 12 / W);
    // v runs downward: the top of the tile is v 0 and the bottom is 32 / H, here 1.
    EXPECT_FLOAT_EQ(quad(label, 1).tl.texCoords.v, 0);
    EXPECT_FLOAT_EQ(quad(label, 1).bl.texCoords.v, 32 / H);
    // The second quad ('0') spans x 12 to 24 and y 0 to 32 points: each character advances by one
    // item width.
    EXPECT_FLOAT_EQ(quad(label, 1).tl.vertices.x, 12);
    EXPECT_FLOAT_EQ(quad(label, 1).tl.vertices.y, 32);
    EXPECT_FLOAT_EQ(quad(label, 1).br.vertices.x, 24);
    EXPECT_FLOAT_EQ(quad(label, 1).br.vertices.y, 0);
}

// Instances are named Scale1 and Scale2.
INSTANTIATE_TEST_SUITE_P(Scales, TileCoordinatesTest,
                         ::testing::Values(TileCase{1, 120, 32}, TileCase{2, 240, 64}),
                         [](const auto& info) { return "Scale" + std::to_string(int(info.param.scale)); });

TEST_F(VXLabelAtlasTest, RowsAndCodesBelowTheStartWrap) {
    writeWhitePNG("map.png", 64, 64);
    // 4 tiles of 16 × 16 a row: 'E' is tile 4, the first of the second row.
    VXLabelAtlas* label = VXLabelAtlas::labelWithString("E", "map.png", 16, 16, 'A');
    ASSERT_NE(label, nullptr);
    // 'E' − 'A' = 4, and 4 / 4 = row 1, column 0: u 0, v 16 / 64.
    EXPECT_FLOAT_EQ(quad(label, 0).tl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(quad(label, 0).tl.texCoords.v, 16.0f / 64);
    // '@' is one below the start: tile 255 = row 63, column 3, outside the texture but no crash.
    label->setString("@");
    // 255 / 4 tiles a row = 63 remainder 3, so u = 3 × 16 / 64 = 0.75 and v = 63 × 16 / 64.
    EXPECT_FLOAT_EQ(quad(label, 0).tl.texCoords.u, 48.0f / 64);
    EXPECT_FLOAT_EQ(quad(label, 0).tl.texCoords.v, 63 * 16.0f / 64);
}

// Five characters need at least five quads, and the content grows to 5 × 12 = 60 points wide.
TEST_F(VXLabelAtlasTest, LongerStringGrowsTheAtlasAndSameStringDoesNothing) {
    writeWhitePNG("digits.png", 120, 32);
    VXLabelAtlas* label = VXLabelAtlas::labelWithString("1", "digits.png", 12, 32, '0');
    label->setString("12345");
    EXPECT_GE(label->textureAtlas()->capacity(), 5u);
    EXPECT_EQ(label->quadsToDraw(), 5u);
    EXPECT_EQ(label->contentSize(), CGSizeMake(60, 32));
    // Set by hand so that a redraw of the string would show as a change back to 5.
    label->setQuadsToDraw(1);
    label->setString(std::string("12345"));
    EXPECT_EQ(label->quadsToDraw(), 1u);
}

// With opacity folded in, each channel becomes channel × 128 / 255: 200 → 100, 100 → 50, 50 → 25,
// while color() still returns what was set.
TEST_F(VXLabelAtlasTest, OpacityFoldsIntoTheColourButColorAnswersTheColourSet) {
    writeWhitePNG("digits.png", 120, 32);
    VXLabelAtlas* label = VXLabelAtlas::labelWithString("1", "digits.png", 12, 32, '0');
    ASSERT_TRUE(label->doesOpacityModifyRGB());
    label->setOpacity(128);
    label->setColor({200, 100, 50});
    EXPECT_EQ(label->displayedColor(), (_vxColor3B{100, 50, 25}));
    EXPECT_EQ(label->color(), (_vxColor3B{200, 100, 50}));
    label->setOpacityModifyRGB(false);
    EXPECT_EQ(label->displayedColor(), (_vxColor3B{200, 100, 50}));
}

TEST_F(VXLabelAtlasTest, ReadsACharacterMapPropertyList) {
    // At scale 2 the map's pixel sizes 24 × 64 become 12 × 32 points; the texture name is found
    // beside the map in maps/, and firstChar 48 is '0'.
    setContentScale(2);
    writeWhitePNG("maps/digits.png", 240, 64);
    writeText("maps/digits.plist",
              R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>textureFilename</key><string>digits.png</string>
<key>itemWidth</key><integer>24</integer>
<key>itemHeight</key><integer>64</integer>
<key>firstChar</key><integer>48</integer>
</dict></plist>)");
    VXLabelAtlas* label = VXLabelAtlas::labelWithString("42", "maps/digits.plist");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->itemWidth(), 12u);
    EXPECT_EQ(label->itemHeight(), 32u);
    EXPECT_EQ(label->contentSize(), CGSizeMake(24, 32));
}

struct HostileMapCase {
    const char* name;
    std::string plist;
};

using case_name::PrintTo;

class HostileMapTest : public VXLabelAtlasTest, public ::testing::WithParamInterface<HostileMapCase> {};

// The map sits in sub/, so "../digits.png" names the digits.png that does exist at the root; even
// so, no label is made.
TEST_P(HostileMapTest, GivesNoLabel) {
    writeWhitePNG("digits.png", 120, 32);
    writeText("sub/map.plist", GetParam().plist);
    EXPECT_EQ(VXLabelAtlas::labelWithString("1", "sub/map.plist"), nullptr);
}

// Each row holds one fault: a parent-relative texture, a texture file that's absent, a negative
// item width, a negative first character, and text that isn't a property list.
INSTANTIATE_TEST_SUITE_P(
    Maps, HostileMapTest,
    ::testing::Values(
        HostileMapCase{"TextureOutsideTheResources",
                       "<plist><dict><key>textureFilename</key><string>../digits.png</string><key>itemWidth</key>"
                       "<integer>12</integer><key>itemHeight</key><integer>32</integer></dict></plist>"},
        HostileMapCase{"MissingTexture",
                       "<plist><dict><key>textureFilename</key><string>none.png</string><key>itemWidth</key>"
                       "<integer>12</integer><key>itemHeight</key><integer>32</integer></dict></plist>"},
        HostileMapCase{"NegativeItemWidth",
                       "<plist><dict><key>textureFilename</key><string>digits.png</string><key>itemWidth</key>"
                       "<integer>-1</integer><key>itemHeight</key><integer>32</integer></dict></plist>"},
        HostileMapCase{"NegativeFirstCharacter",
                       "<plist><dict><key>textureFilename</key><string>digits.png</string><key>itemWidth</key>"
                       "<integer>12</integer><key>itemHeight</key><integer>32</integer><key>firstChar</key>"
                       "<integer>-48</integer></dict></plist>"},
        HostileMapCase{"NotAPropertyList", "garbage"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tile wider (200 > 120) or taller (64 > 32) than the texture, or of zero width or height, still
// makes a label but with no quads; drawing all of them leaves the clear colour.
TEST_F(VXLabelAtlasTest, TileThatDoesNotFitDrawsNothing) {
    writeWhitePNG("digits.png", 120, 32);
    for (const auto& [width, height] : {std::pair<uint64_t, uint64_t>{200, 32}, {12, 64}, {0, 32}, {12, 0}}) {
        VXLabelAtlas* label = VXLabelAtlas::labelWithString("123", "digits.png", width, height, '0');
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->quadsToDraw(), 0u) << width << " x " << height;
        label->visit();
    }
    EXPECT_EQ(readPixel(5, 5), (_vxColor4B{0, 0, 0, 255}));
}

// The base node throws instead of laying out quads; name and reason are compared as the exception
// spells them.
TEST_F(VXLabelAtlasTest, BaseAtlasNodeIsAbstract) {
    writeWhitePNG("digits.png", 120, 32);
    VXAtlasNode* node = VXAtlasNode::atlasWithTileFile("digits.png", 12, 32, 1);
    ASSERT_NE(node, nullptr);
    try {
        node->updateAtlasValues();
        FAIL() << "no exception";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "VXAtlasNode:Abstract");
        EXPECT_EQ(e.reason(), "updateAtlasValue not overriden");
    }
}

// The white texture times red gives red: two 12-point tiles from x 4 cover 10 and 26 and end at
// 28, so 40 stays black.
TEST_F(VXLabelAtlasTest, DrawsTintedTiles) {
    writeWhitePNG("digits.png", 120, 32);
    VXLabelAtlas* label = VXLabelAtlas::labelWithString("11", "digits.png", 12, 32, '0');
    label->setColor({255, 0, 0});
    label->setPosition(CGPointMake(4, 4));
    label->visit();
    EXPECT_EQ(readPixel(10, 20), (_vxColor4B{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(26, 20), (_vxColor4B{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(40, 20), (_vxColor4B{0, 0, 0, 255}));
}

// Encoded image bytes with their length, and the size the decoded image must have.
struct GlyphImageCase {
    const char* name;
    const uint8_t* data;
    size_t length;
    uint32_t width, height;
};

// Plain parameterized test: decoding needs no GL context.
class StatisticsGlyphsTest : public ::testing::TestWithParam<GlyphImageCase> {};

// Twelve 12 × 32 point glyphs, '.' to '9', left to right: '.' is a small dot, '8' lights every segment.
TEST_P(StatisticsGlyphsTest, HoldTwelveGlyphsInARow) {
    const auto image = platform::decodeImageData(GetParam().data, GetParam().length, 4096, "statistics");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, GetParam().width);
    EXPECT_EQ(image->height, GetParam().height);
    // 1 for the 256-wide image and 2 for the 512-wide ones; a glyph column is 12 × scale pixels
    // wide.
    const uint32_t scale = image->width / 256;
    // Counts the pixels with alpha above 128 in one glyph's column, over the full height.
    auto inkIn = [&](uint32_t glyph) {
        uint32_t ink = 0;
        for (uint32_t y = 0; y < image->height; ++y)
            for (uint32_t x = glyph * 12 * scale; x < (glyph + 1) * 12 * scale; ++x)
                ink += image->pixels[(y * image->width + x) * 4 + 3] > 128;
        return ink;
    };
    EXPECT_GT(inkIn(0), 0u);
    // The twelve glyphs are the consecutive codes '.', '/', '0' to '9', so glyph 10 is '8', which
    // must show more than three times the ink of the dot.
    EXPECT_GT(inkIn(10), 3 * inkIn(0));
    for (uint32_t glyph = 0; glyph < 12; ++glyph) EXPECT_GT(inkIn(glyph), 0u) << "glyph " << glyph;
    // Glyph 12 would start at 144 × scale pixels, past the last glyph, where the row must be
    // empty.
    EXPECT_EQ(inkIn(12), 0u);  // nothing after '9'
}

INSTANTIATE_TEST_SUITE_P(
    Images, StatisticsGlyphsTest,
    ::testing::Values(GlyphImageCase{"Standard", kVXFPSImage, kVXFPSImageLength, 256, 32},
                      GlyphImageCase{"RetinaPhone", kVXFPSImageRetinaPhone, kVXFPSImageRetinaPhoneLength, 512, 64},
                      GlyphImageCase{"RetinaPad", kVXFPSImageRetinaPad, kVXFPSImageRetinaPadLength, 512, 64}));

}  // namespace
