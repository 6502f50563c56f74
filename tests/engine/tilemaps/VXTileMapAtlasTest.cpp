// The tile-map atlas: quads numbered column by column from a TGA map, changes to cells,
// the drawn map read back, and maps that must give no node.

// STD
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/tilemaps/VXTileMapAtlas.h"
#include "tests/engine/graphics/SpriteTestSupport.h"
#include "tests/engine/tilemaps/TileMapTestSupport.h"
#include "tests/support/CaseName.h"

using namespace tilemap_test;

namespace {

/// Maps over "tiles.png" (tile numbers 0…7).
class VXTileMapAtlasTest : public TileMapGLTest {
protected:
    /// A 24-bit map whose red values are given bottom row first.
    VXTileMapAtlas* makeAtlas(int16_t width, int16_t height, const std::vector<uint8_t>& reds) {
        std::vector<uint8_t> data;
        // Each red value becomes a 24-bit pixel stored as blue, green, red, so the tile number
        // sits in the red channel. Type 2 is uncompressed true colour.
        for (uint8_t red : reds) data.insert(data.end(), {0, 0, red});  // BGR
        root_->write("map.tga", tga(2, width, height, 24, data));
        return VXTileMapAtlas::tileMapAtlasWithTileFile("tiles.png", "map.tga", 8, 8);
    }
    static const _vxV3F_C4B_T2F_Quad& quad(VXTileMapAtlas* atlas, uint64_t i) {
        return atlas->textureAtlas()->quadsForReading()[i];
    }

};

// Rows 0, 1, 2 / 3, 0, 5 (bottom row first): four quads, column by column.
TEST_F(VXTileMapAtlasTest, NonEmptyCellsBecomeQuadsColumnByColumn) {
    // Bottom row first means row 0 is 0, 1, 2 and row 1 is 3, 0, 5. The two zeros leave four
    // quads.
    VXTileMapAtlas* atlas = makeAtlas(3, 2, {0, 1, 2, 3, 0, 5});
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->textureAtlas()->totalQuads(), 4u);
    EXPECT_EQ(atlas->quadsToDraw(), 4u);
    EXPECT_EQ(atlas->contentSize(), CGSizeMake(24, 16));
    // Quad order: (0,1) tile 3, (1,0) tile 1, (2,0) tile 2, (2,1) tile 5.
    const struct { float x, y, u, v; } expected[] = {{0, 8, 0.75f, 0}, {8, 0, 0.25f, 0}, {16, 0, 0.5f, 0}, {16, 8, 0.25f, 0.5f}};
    // There are four tiles per 32-pixel row. Tile 3 starts at u = 3 / 4 = 0.75, and tile 5 sits at
    // column 1, row 1, so u = 0.25 and v = 0.5. Vertices are 8x and 8y, with rows not flipped.
    for (uint64_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad(atlas, i).bl.vertices.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(quad(atlas, i).bl.vertices.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(quad(atlas, i).tl.texCoords.u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(quad(atlas, i).tl.texCoords.v, expected[i].v) << i;
    }
    EXPECT_EQ(atlas->tileAt(CGPointMake(2, 1)).r, 5);
}

TEST_F(VXTileMapAtlasTest, OnlyNonEmptyCellsChange) {
    VXTileMapAtlas* atlas = makeAtlas(2, 1, {0, 1});
    ASSERT_NE(atlas, nullptr);
    // Cell (0, 0) is empty, so setTile leaves it empty and adds no quad. Cell (1, 0) holds 1 and
    // takes 4, which is column 0, row 1 of the tiles, so u is 0 and v is 0.5.
    atlas->setTile({4, 0, 0}, CGPointMake(0, 0));
    EXPECT_EQ(atlas->tileAt(CGPointMake(0, 0)).r, 0);
    EXPECT_EQ(atlas->textureAtlas()->totalQuads(), 1u);
    atlas->setTile({4, 0, 0}, CGPointMake(1, 0));
    EXPECT_EQ(atlas->tileAt(CGPointMake(1, 0)).r, 4);
    EXPECT_FLOAT_EQ(quad(atlas, 0).tl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(quad(atlas, 0).tl.texCoords.v, 0.5f);
    // A cell outside the 2 × 1 map is ignored. After releaseMap the map data is gone, reads give
    // 0, and setTile has no effect.
    atlas->setTile({4, 0, 0}, CGPointMake(5, 5));
    atlas->releaseMap();
    EXPECT_EQ(atlas->tgaInfo(), nullptr);
    EXPECT_EQ(atlas->tileAt(CGPointMake(1, 0)).r, 0);
    atlas->setTile({1, 0, 0}, CGPointMake(1, 0));
}

// Checked against the map alone: cell (x, y) covers pixels [8x, 8x + 8) × [8y, 8y + 8).
TEST_F(VXTileMapAtlasTest, DrawnMapMatchesItsCells) {
    const std::vector<uint8_t> reds = {1, 0, 2, 3, 4, 5, 0, 6, 7, 1, 2, 0};
    VXTileMapAtlas* atlas = makeAtlas(4, 3, reds);
    ASSERT_NE(atlas, nullptr);
    atlas->visit();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Here the colour table is indexed by the tile number itself. File row y fills pixels
            // 8y to 8y + 8 and is sampled at the cell's centre.
            const uint8_t tile = reds[size_t(x + y * 4)];
            const _vxColor4B expected = tile ? kTileColours[tile] : _vxColor4B{0, 0, 0, 255};
            const _vxColor4B pixel = readPixel(x * 8 + 4, y * 8 + 4);
            EXPECT_EQ(pixel.r, expected.r) << x << "," << y;
            EXPECT_EQ(pixel.g, expected.g) << x << "," << y;
            EXPECT_EQ(pixel.b, expected.b) << x << "," << y;
        }
    }
}

TEST_F(VXTileMapAtlasTest, GreyMapsUseTheGreyValue) {
    // Type 3 is uncompressed greyscale. The single 8-bit value serves as the tile number, so only
    // the cell holding 2 gets a quad.
    root_->write("grey.tga", tga(3, 2, 1, 8, {0, 2}));
    VXTileMapAtlas* atlas = VXTileMapAtlas::tileMapAtlasWithTileFile("tiles.png", "grey.tga", 8, 8);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->textureAtlas()->totalQuads(), 1u);
    EXPECT_EQ(atlas->tileAt(CGPointMake(1, 0)).r, 2);
}

struct RefusedCase {
    const char* name;
    std::string map;
    int64_t tileWidth;
};

using case_name::PrintTo;

class RefusedMapTest : public VXTileMapAtlasTest, public ::testing::WithParamInterface<RefusedCase> {};

// Each failure logs and leaks nothing (the sanitizer's leak check runs at exit).
TEST_P(RefusedMapTest, GivesNoNode) {
    // An empty map string writes no file, which makes the Missing case.
    if (!GetParam().map.empty()) root_->write("bad.tga", GetParam().map);
    EXPECT_EQ(VXTileMapAtlas::tileMapAtlasWithTileFile("tiles.png", "bad.tga", GetParam().tileWidth, 8), nullptr);
}

// Type 1 is colour-mapped, and the truncated map claims 4 × 4 × 3 bytes but holds only 2. A
// 64-pixel tile is wider than the 32-pixel tile image, and a tile width of 0 is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedMapTest,
    ::testing::Values(RefusedCase{"Missing", "", 8}, RefusedCase{"ColourMapped", tga(1, 1, 1, 8, {1}), 8},
                      RefusedCase{"Truncated", tga(2, 4, 4, 24, {1, 2}), 8},
                      RefusedCase{"SixteenBit", tga(2, 1, 1, 16, {1, 2}), 8},
                      RefusedCase{"TileWiderThanTheImage", tga(3, 1, 1, 8, {1}), 64},
                      RefusedCase{"NoTileWidth", tga(3, 1, 1, 8, {1}), 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
