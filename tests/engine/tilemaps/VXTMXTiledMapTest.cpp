// The tiled map and its tile layers: layers and numbering, cell positions per
// orientation, flip and rotation flags, edits keeping the atlas-index invariant, a
// drawn map read back against a drawing made from the cells, and hostile cells.

// STD
#include <algorithm>
#include <random>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/tilemaps/VXTMXLayer.h"
#include "engine/tilemaps/VXTMXTiledMap.h"
#include "tests/engine/graphics/SpriteTestSupport.h"
#include "tests/engine/tilemaps/TileMapTestSupport.h"
#include "tests/support/CaseName.h"

using namespace tilemap_test;

namespace {

/// Maps over "tiles.png", first GID 1 unless given.
class VXTMXTiledMapTest : public TileMapGLTest {
protected:
    /// A map of one or more layers over the tileset, from a string with sources below the root.
    VXTMXTiledMap* makeMap(const std::string& orientation, int width, int height, const std::string& layers,
                           int tileWidth = 8, int tileHeight = 8, uint32_t firstGid = 1) {
        // Every map gets the same tileset of 8 × 8 tiles from tiles.png, placed before the layer
        // markup so that its first GID numbers the cells of every layer. The map's own tile size
        // may differ, and the position cases use 32 and 64. The resource root's path is the base
        // from which the image source is found.
        return VXTMXTiledMap::tiledMapWithXML(
            map(orientation, width, height, tileWidth, tileHeight, tileset("tiles", firstGid, 8, 8, "tiles.png") + layers),
            root_->path().string());
    }
    /// The quad of the cell's tile, through the layer's atlas-index array.
    static const _vxV3F_C4B_T2F_Quad* quadOfCell(VXTMXLayer* layer, uint64_t cell) {
        // This is a linear search. Slot i of the atlas-index array holds a cell number (x + y ×
        // layer width), and i is also that cell's quad in the texture atlas. Empty cells and cells
        // with a skipped GID have no slot, so null is returned for them.
        const vxValueArray* indices = layer->atlasIndexArray();
        for (uint64_t i = 0; i < indices->count; ++i) {
            if (indices->slots[i] == cell) return &layer->textureAtlas()->quadsForReading()[i];
        }
        return nullptr;
    }

};

TEST_F(VXTMXTiledMapTest, VisibleLayersBecomeNumberedChildren) {
    // The hidden layer gets no child, so the two visible layers take z-order and tag 0 and 1 in
    // document order. The content size covers both the 4-column map (4 × 8 = 32) and the three-row
    // top layer (3 × 8 = 24).
    VXTMXTiledMap* tiled = makeMap("orthogonal", 4, 2,
                                   layer("ground", 4, 2, {1, 2, 3, 4, 0, 0, 0, 5}) +
                                       layer("hidden", 4, 2, std::vector<uint32_t>(8, 1), Encoding::Base64, " visible=\"0\"") +
                                       layer("top", 2, 3, std::vector<uint32_t>(6, 2)));
    ASSERT_NE(tiled, nullptr);
    ASSERT_EQ(tiled->childrenCount(), 2u);
    VXTMXLayer* ground = tiled->layerNamed("ground");
    VXTMXLayer* top = tiled->layerNamed("top");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(tiled->layerNamed("hidden"), nullptr);
    EXPECT_EQ(ground->zOrder(), 0);
    EXPECT_EQ(ground->tag(), 0);
    EXPECT_EQ(top->zOrder(), 1);
    EXPECT_EQ(top->tag(), 1);
    EXPECT_EQ(tiled->contentSize(), CGSizeMake(32, 24));
    // Ground's five non-zero cells give five quads, with GIDs 1 to 5. Cell (3, 1) is index 3 + 1 ×
    // 4 = 7 in the data, which is the trailing 5. The 32 × 16 image holds four columns by two rows
    // of tiles.
    EXPECT_EQ(ground->textureAtlas()->totalQuads(), 5u);
    EXPECT_EQ(ground->minGID(), 1u);
    EXPECT_EQ(ground->maxGID(), 5u);
    EXPECT_EQ(ground->tileGIDAt(CGPointMake(3, 1)), 5u);
    EXPECT_EQ(ground->tileset()->imageSize(), CGSizeMake(32, 16));
}

struct PositionCase {
    const char* name;
    const char* orientation;
    int width, height, tileWidth, tileHeight;
    CGPoint cell;
    CGPoint position;
};

using case_name::PrintTo;

class PositionTest : public VXTMXTiledMapTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, CellsArePlacedByOrientation) {
    const PositionCase& c = GetParam();
    const std::vector<uint32_t> empty(size_t(c.width * c.height), 0);
    VXTMXTiledMap* tiled = makeMap(c.orientation, c.width, c.height, layer("l", c.width, c.height, empty),
                                   c.tileWidth, c.tileHeight);
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->layerNamed("l")->positionAt(c.cell), c.position);
}

// Orthogonal y counts from the bottom, so (0, 0) on ten 32-pixel rows sits at (10 − 1) × 32 = 288.
// The isometric cases fit x = 32 × (10 + x − y − 1) and y = 16 × (20 − x − y − 2), so (1, 0) gives
// 320 and 272. Hexagonal columns step 24 pixels, so (2, 1) gives 48 and (4 − 1 − 1) × 32 = 64, and
// odd column 1 gives 24 and 64 − 16 = 48.
INSTANTIATE_TEST_SUITE_P(
    Orientations, PositionTest,
    ::testing::Values(PositionCase{"OrthoFirst", "orthogonal", 10, 10, 32, 32, {0, 0}, {0, 288}},
                      PositionCase{"OrthoLast", "orthogonal", 10, 10, 32, 32, {9, 9}, {288, 0}},
                      PositionCase{"IsoFirst", "isometric", 10, 10, 64, 32, {0, 0}, {288, 288}},
                      PositionCase{"IsoRight", "isometric", 10, 10, 64, 32, {1, 0}, {320, 272}},
                      PositionCase{"HexEven", "hexagonal", 4, 4, 32, 32, {2, 1}, {48, 64}},
                      // Odd columns sit half a tile lower than their even neighbours.
                      PositionCase{"HexOdd", "hexagonal", 4, 4, 32, 32, {1, 1}, {24, 48}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VXTMXTiledMapTest, LayerOffsetsAndContentScaleDivideIntoPoints) {
    // At content scale 2, the offsets of 1 and 2 tiles are 8 and 16 pixels, which become 4 and −8
    // points (y negated). The 16-pixel layer is 8 points wide, and cell (1, 0) sits at 8 / 2 = 4
    // across and (2 − 1 − 0) × 8 / 2 = 4 up.
    setContentScale(2);
    VXTMXTiledMap* tiled = makeMap("orthogonal", 2, 2, layer("l", 2, 2, {1, 1, 1, 1}, Encoding::Base64, " x=\"1\" y=\"2\""));
    VXTMXLayer* l = tiled->layerNamed("l");
    EXPECT_EQ(l->position(), CGPointMake(4, -8));
    EXPECT_EQ(l->contentSize(), CGSizeMake(8, 8));
    EXPECT_EQ(l->positionAt(CGPointMake(1, 0)), CGPointMake(4, 4));
}

struct FlagCase {
    const char* name;
    uint32_t flags;
    float rotation;
    bool flipX, flipY;
};

class FlagTest : public VXTMXTiledMapTest, public ::testing::WithParamInterface<FlagCase> {};

// A cell's sprite is prepared again when flags are given with a new GID.
TEST_P(FlagTest, FlagsRotateAndFlipTheTile) {
    VXTMXTiledMap* tiled = makeMap("orthogonal", 2, 1, layer("l", 2, 1, {1, 2}));
    VXTMXLayer* l = tiled->layerNamed("l");
    // Taking the pointer before the edit means the checks below read the sprite that already
    // existed, so they pass only if setTileGID updates that sprite in place.
    VXSprite* tile = l->tileAt(CGPointMake(1, 0));
    ASSERT_NE(tile, nullptr);
    l->setTileGID(3, CGPointMake(1, 0), GetParam().flags);
    uint32_t flags = 0;
    EXPECT_EQ(l->tileGIDAt(CGPointMake(1, 0), &flags), 3u);
    EXPECT_EQ(flags, GetParam().flags);
    EXPECT_FLOAT_EQ(tile->rotation(), GetParam().rotation);
    EXPECT_EQ(tile->flipX(), GetParam().flipX);
    EXPECT_EQ(tile->flipY(), GetParam().flipY);
    // A diagonal flip turns the tile about its centre. The anchor moves to the middle, and the
    // position moves to the middle of cell (1, 0): 8 + 4 = 12 across and 0 + 4 = 4 up.
    if (GetParam().flags & kVXTMXTileDiagonalFlag) {
        EXPECT_EQ(tile->anchorPoint(), CGPointMake(0.5, 0.5));
        EXPECT_EQ(tile->position(), CGPointMake(12, 4));
    }
}

// With the diagonal bit, a flip becomes a quarter turn: 270° with flipX alone, 90° with the
// horizontal bit, 270° with the vertical bit, and 90° with flipX when both are set. Without it,
// the two bits map straight to flipX and flipY.
INSTANTIATE_TEST_SUITE_P(
    Flags, FlagTest,
    ::testing::Values(FlagCase{"Horizontal", kVXTMXTileHorizontalFlag, 0, true, false},
                      FlagCase{"Vertical", kVXTMXTileVerticalFlag, 0, false, true},
                      FlagCase{"Both", kVXTMXTileHorizontalFlag | kVXTMXTileVerticalFlag, 0, true, true},
                      FlagCase{"Diagonal", kVXTMXTileDiagonalFlag, 270, true, false},
                      FlagCase{"DiagonalHorizontal", kVXTMXTileDiagonalFlag | kVXTMXTileHorizontalFlag, 90, false, false},
                      FlagCase{"DiagonalVertical", kVXTMXTileDiagonalFlag | kVXTMXTileVerticalFlag, 270, false, false},
                      FlagCase{"DiagonalBoth", kVXFlippedAllFlags, 90, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A flipped cell's quad takes its texture coordinates mirrored.
TEST_F(VXTMXTiledMapTest, FlippedCellsMirrorTheirQuad) {
    // The flag is stored in the data together with GID 1, so both cells show the same tile and
    // differ only by the flag.
    VXTMXTiledMap* tiled = makeMap("orthogonal", 2, 1, layer("l", 2, 1, {1, 1 | kVXTMXTileHorizontalFlag}));
    VXTMXLayer* l = tiled->layerNamed("l");
    const _vxV3F_C4B_T2F_Quad* plain = quadOfCell(l, 0);
    const _vxV3F_C4B_T2F_Quad* flipped = quadOfCell(l, 1);
    EXPECT_FLOAT_EQ(flipped->bl.texCoords.u, plain->br.texCoords.u);
    EXPECT_FLOAT_EQ(flipped->br.texCoords.u, plain->bl.texCoords.u);
}

TEST_F(VXTMXTiledMapTest, SettingZeroRemovesTheSpriteAndTheSameGIDChangesNothing) {
    VXTMXTiledMap* tiled = makeMap("orthogonal", 3, 1, layer("l", 3, 1, {1, 2, 3}));
    VXTMXLayer* l = tiled->layerNamed("l");
    VXSprite* tile = l->tileAt(CGPointMake(1, 0));
    ASSERT_NE(tile, nullptr);
    // A second tileAt returns the cached sprite. Its atlas index 1 is the place of cell 1 among
    // the three non-empty cells.
    EXPECT_EQ(l->tileAt(CGPointMake(1, 0)), tile);
    EXPECT_EQ(tile->atlasIndex(), 1u);
    // GID 0 empties the cell: the sprite, the stored GID and the quad all go, leaving two quads.
    l->setTileGID(0, CGPointMake(1, 0));
    EXPECT_EQ(l->childrenCount(), 0u);
    EXPECT_EQ(l->tileGIDAt(CGPointMake(1, 0)), 0u);
    EXPECT_EQ(l->tileAt(CGPointMake(1, 0)), nullptr);
    EXPECT_EQ(l->textureAtlas()->totalQuads(), 2u);
    // After the removal, quad 1 belongs to cell 2, which already holds GID 3, so setting 3 again
    // must leave the quad byte for byte unchanged.
    const _vxV3F_C4B_T2F_Quad before = l->textureAtlas()->quadsForReading()[1];
    l->setTileGID(3, CGPointMake(2, 0));
    EXPECT_EQ(0, memcmp(&before, &l->textureAtlas()->quadsForReading()[1], sizeof before));
}

TEST_F(VXTMXTiledMapTest, InsertingBeforeSpritesMovesTheirAtlasIndexUp) {
    // Cells 2 and 3 start at atlas indices 0 and 1. Filling cell 0 inserts its quad at index 0 and
    // shifts both up, and removeTileAt shifts them back. Removing the sprite as a child clears its
    // cell and its quad.
    VXTMXTiledMap* tiled = makeMap("orthogonal", 4, 1, layer("l", 4, 1, {0, 0, 2, 3}));
    VXTMXLayer* l = tiled->layerNamed("l");
    VXSprite* third = l->tileAt(CGPointMake(2, 0));
    VXSprite* fourth = l->tileAt(CGPointMake(3, 0));
    l->setTileGID(1, CGPointMake(0, 0));
    EXPECT_EQ(third->atlasIndex(), 1u);
    EXPECT_EQ(fourth->atlasIndex(), 2u);
    l->removeTileAt(CGPointMake(0, 0));
    EXPECT_EQ(third->atlasIndex(), 0u);
    EXPECT_EQ(fourth->atlasIndex(), 1u);
    l->removeChild(third, true);
    EXPECT_EQ(l->tileGIDAt(CGPointMake(2, 0)), 0u);
    EXPECT_EQ(fourth->atlasIndex(), 0u);
    EXPECT_EQ(l->textureAtlas()->totalQuads(), 1u);
}

// Random edits on a seeded generator; after each: the atlas-index array is the sorted list of
// non-empty cells, one quad each at the cell's place, and each sprite knows its quad.
TEST_F(VXTMXTiledMapTest, RandomEditsKeepTheAtlasIndexInvariant) {
    constexpr int kSide = 6;
    std::vector<uint32_t> cells(kSide * kSide, 0);
    std::mt19937 random(20261212);
    // About one cell in three starts empty. The generator is called a second time only for
    // non-empty cells, which get GIDs 1 to 8.
    for (uint32_t& cell : cells) cell = random() % 3 == 0 ? 0 : 1 + random() % 8;
    VXTMXTiledMap* tiled = makeMap("orthogonal", kSide, kSide, layer("l", kSide, kSide, cells));
    VXTMXLayer* l = tiled->layerNamed("l");
    for (int step = 0; step < 300; ++step) {
        const CGPoint at = CGPointMake(random() % kSide, random() % kSide);
        // The cells vector mirrors the layer's data at x + y × kSide, so each step's expectation
        // comes from this vector alone.
        const uint64_t cell = uint64_t(at.x) + uint64_t(at.y) * kSide;
        // Half the steps set a GID from 0 to 8, where 0 clears the cell. A quarter remove the
        // tile, and a quarter only fetch a sprite, which must leave the array as it was.
        switch (random() % 4) {
            case 0: l->tileAt(at); break;
            case 1: l->removeTileAt(at); cells[cell] = 0; break;
            default: {
                const uint32_t gid = random() % 9;
                l->setTileGID(gid, at);
                cells[cell] = gid;
            }
        }
        std::vector<uint64_t> expected;
        for (uint64_t i = 0; i < cells.size(); ++i) {
            if (cells[i]) expected.push_back(i);
        }
        const vxValueArray* indices = l->atlasIndexArray();
        ASSERT_EQ(std::vector<uint64_t>(indices->slots, indices->slots + indices->count), expected) << "step " << step;
        ASSERT_EQ(l->textureAtlas()->totalQuads(), expected.size());
        l->visit();  // child sprites write their quads
        for (uint64_t i = 0; i < expected.size(); ++i) {
            // Cell numbers turn back into (x, y) through % and / kSide. Each quad's bottom-left
            // vertex must sit at positionAt of its cell, so the quad order follows the cell order.
            const CGPoint place = l->positionAt(CGPointMake(double(expected[i] % kSide), double(expected[i] / kSide)));
            const _vxV3F_C4B_T2F_Quad& quad = l->textureAtlas()->quadsForReading()[i];
            ASSERT_FLOAT_EQ(quad.bl.vertices.x, float(place.x)) << "step " << step << " quad " << i;
            ASSERT_FLOAT_EQ(quad.bl.vertices.y, float(place.y)) << "step " << step << " quad " << i;
        }
        // Each child sprite's tag holds its cell number, and the slot at its atlas index must name
        // that same cell.
        for (VXObject* child : *l->children()) {
            auto* sprite = static_cast<VXSprite*>(child);
            ASSERT_EQ(indices->slots[sprite->atlasIndex()], uint64_t(sprite->tag())) << "step " << step;
        }
    }
}

// The drawing is checked against the cells alone: cell (x, y) covers pixels
// [8x, 8x + 8) × [8(h − 1 − y), …) and shows its tile's colour, or the black background.
TEST_F(VXTMXTiledMapTest, DrawnMapMatchesADrawingOfItsCells) {
    constexpr int kWide = 8, kHigh = 8;
    std::vector<uint32_t> cells(kWide * kHigh);
    std::mt19937 random(7);
    for (uint32_t& cell : cells) cell = random() % 9;
    VXTMXTiledMap* tiled = makeMap("orthogonal", kWide, kHigh, layer("l", kWide, kHigh, cells));
    const uint64_t drawsBefore = __vxNumberOfDraws;
    tiled->visit();
    // The whole layer of up to 64 tiles goes out in one draw call.
    EXPECT_EQ(__vxNumberOfDraws - drawsBefore, 1u);
    for (int y = 0; y < kHigh; ++y) {
        for (int x = 0; x < kWide; ++x) {
            const uint32_t gid = cells[size_t(x + y * kWide)];
            // Colours are indexed by GID minus the first GID, which is 1.
            const _vxColor4B expected = gid ? kTileColours[gid - 1] : _vxColor4B{0, 0, 0, 255};
            // Offsets 1 and 6 sample both ends of each 8-pixel cell while staying off its edges.
            for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{6, 6}}) {
                const _vxColor4B pixel = readPixel(x * 8 + dx, (kHigh - 1 - y) * 8 + dy);
                ASSERT_EQ(pixel.r, expected.r) << "cell " << x << "," << y;
                ASSERT_EQ(pixel.g, expected.g) << "cell " << x << "," << y;
                ASSERT_EQ(pixel.b, expected.b) << "cell " << x << "," << y;
            }
        }
    }
}

TEST_F(VXTMXTiledMapTest, AutomaticVertexZUsesTheAlphaTestProgram) {
    // Both layers fill all four cells with GID 1. The first asks for automatic vertex Z with an
    // alpha threshold, and the second asks for a fixed vertex Z of −7.
    VXTMXTiledMap* tiled = makeMap(
        "orthogonal", 2, 2,
        "<layer name=\"auto\" width=\"2\" height=\"2\"><properties><property name=\"vx_vertexz\" value=\"automatic\"/>"
        "<property name=\"vx_alpha_func\" value=\"0.5\"/></properties>" + data({1, 1, 1, 1}) + "</layer>"
        "<layer name=\"fixed\" width=\"2\" height=\"2\"><properties><property name=\"vx_vertexz\" value=\"-7\"/>"
        "</properties>" + data({1, 1, 1, 1}) + "</layer>");
    VXTMXLayer* automatic = tiled->layerNamed("auto");
    EXPECT_EQ(automatic->shaderProgram(),
              VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColorAlphaTest));
    // Orthogonal: −(height − y), so the top row is deepest.
    EXPECT_FLOAT_EQ(quadOfCell(automatic, 0)->bl.vertices.z, -2);
    // Cell 0 is (0, 0), which gives −(2 − 0) = −2, and cell 2 is (0, 1), which gives −(2 − 1) =
    // −1.
    EXPECT_FLOAT_EQ(quadOfCell(automatic, 2)->bl.vertices.z, -1);
    // The fixed value reaches every quad, and the last cell is the one checked here.
    EXPECT_FLOAT_EQ(quadOfCell(tiled->layerNamed("fixed"), 3)->bl.vertices.z, -7);
}

TEST_F(VXTMXTiledMapTest, MapAndTilePropertiesAndObjectGroups) {
    VXTMXTiledMap* tiled = VXTMXTiledMap::tiledMapWithXML(
        map("orthogonal", 1, 1, 8, 8,
            "<properties><property name=\"music\" value=\"song1.mp3\"/></properties>"
            "<tileset name=\"t\" firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/>"
            "<tile id=\"0\"><properties><property name=\"solid\" value=\"1\"/></properties></tile></tileset>"
            "<objectgroup name=\"spawn\"><object name=\"hero\" x=\"0\" y=\"0\"/></objectgroup>" +
            layer("l", 1, 1, {1}, Encoding::Base64, "")),
        root_->path().string());
    // propertyNamed returns a pointer, or null for an absent name. Tile id 0 under first GID 1 is
    // GID 1, and GID 2 has no tile properties.
    EXPECT_EQ(*tiled->propertyNamed("music"), "song1.mp3");
    EXPECT_EQ(tiled->propertyNamed("none"), nullptr);
    EXPECT_EQ(tiled->propertiesForGID(1)->at("solid"), "1");
    EXPECT_EQ(tiled->propertiesForGID(2), nullptr);
    ASSERT_NE(tiled->objectGroupNamed("spawn"), nullptr);
    EXPECT_NE(tiled->objectGroupNamed("spawn")->objectNamed("hero"), nullptr);
    EXPECT_EQ(tiled->objectGroupNamed("other"), nullptr);
}

TEST_F(VXTMXTiledMapTest, CellsOutsideTheLayerAndGIDsBelowTheFirstAreSkipped) {
    // The first GID is 5, so cell 0's GID 5 is tile 0 and gets the single quad.
    VXTMXTiledMap* tiled = makeMap("orthogonal", 2, 1, layer("l", 2, 1, {5, 3}), 8, 8, 5);
    VXTMXLayer* l = tiled->layerNamed("l");
    // Cell 1 holds GID 3, below the first GID 5: kept in the cells, but no quad.
    EXPECT_EQ(l->textureAtlas()->totalQuads(), 1u);
    EXPECT_EQ(l->tileAt(CGPointMake(1, 0)), nullptr);
    // These points lie left, right and below the 2 × 1 layer, plus a NaN coordinate. All read as
    // empty, and the writes leave the one quad as it is.
    for (CGPoint outside : {CGPointMake(-1, 0), CGPointMake(2, 0), CGPointMake(0, 1), CGPointMake(NAN, 0)}) {
        EXPECT_EQ(l->tileGIDAt(outside), 0u);
        EXPECT_EQ(l->tileAt(outside), nullptr);
        l->setTileGID(6, outside);
        l->removeTileAt(outside);
    }
    // GID 4 is below the first GID, so the set is refused and cell 0 keeps 5.
    l->setTileGID(4, CGPointMake(0, 0));
    EXPECT_EQ(l->tileGIDAt(CGPointMake(0, 0)), 5u);
    // Cell 1 has a GID but no quad, and removing it still clears that GID to 0.
    l->removeTileAt(CGPointMake(1, 0));
    EXPECT_EQ(l->tileGIDAt(CGPointMake(1, 0)), 0u);
    EXPECT_EQ(l->textureAtlas()->totalQuads(), 1u);
}

struct UnusableTilesetCase {
    const char* name;
    std::string tilesetElement;
};

class UnusableTilesetTest : public VXTMXTiledMapTest, public ::testing::WithParamInterface<UnusableTilesetCase> {};

TEST_P(UnusableTilesetTest, PlacesNoTiles) {
    // The map and layer are still made, but no quad is ever created, not even by a later
    // setTileGID. The final visit must run over the empty atlas.
    VXTMXTiledMap* tiled = VXTMXTiledMap::tiledMapWithXML(
        map("orthogonal", 2, 1, 8, 8, GetParam().tilesetElement + layer("l", 2, 1, {1, 2})), root_->path().string());
    ASSERT_NE(tiled, nullptr);
    VXTMXLayer* l = tiled->layerNamed("l");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->textureAtlas()->totalQuads(), 0u);
    l->setTileGID(1, CGPointMake(0, 0));
    EXPECT_EQ(l->textureAtlas()->totalQuads(), 0u);
    tiled->visit();
}

// NarrowerThanATile asks for 64-pixel tiles over the 32-pixel-wide image. NoTileset leaves GIDs 1
// and 2 with no tileset to number them.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableTilesetTest,
    ::testing::Values(UnusableTilesetCase{"NoImage", "<tileset name=\"t\" firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"/>"},
                      UnusableTilesetCase{"MissingImage", tileset("t", 1, 8, 8, "missing.png")},
                      UnusableTilesetCase{"NarrowerThanATile", tileset("t", 1, 64, 8, "tiles.png")},
                      UnusableTilesetCase{"NoTileset", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VXTMXTiledMapTest, ReleasedMapAnswersNothing) {
    VXTMXTiledMap* tiled = makeMap("orthogonal", 2, 1, layer("l", 2, 1, {1, 2}));
    VXTMXLayer* l = tiled->layerNamed("l");
    // releaseMap drops the cell data. Afterwards every read is empty, and setTileGID leaves both
    // existing quads alone.
    l->releaseMap();
    EXPECT_EQ(l->tiles(), nullptr);
    EXPECT_EQ(l->tileGIDAt(CGPointMake(0, 0)), 0u);
    EXPECT_EQ(l->tileAt(CGPointMake(0, 0)), nullptr);
    l->setTileGID(3, CGPointMake(0, 0));
    EXPECT_EQ(l->textureAtlas()->totalQuads(), 2u);
}

}  // namespace
