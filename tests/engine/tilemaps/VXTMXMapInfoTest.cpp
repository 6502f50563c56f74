// The TMX parser: maps of each orientation and data encoding, tilesets inline and in
// files, object groups and properties, and hostile maps that must be refused piecewise.

// STD
#include <cfloat>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/tilemaps/VXTMXMapInfo.h"
#include "engine/tilemaps/VXTMXObjectGroup.h"
#include "engine/tilemaps/VXTMXTilesetInfo.h"
#include "tests/engine/tilemaps/TileMapTestSupport.h"
#include "tests/support/CaseName.h"

using namespace tilemap_test;

namespace {

// Six cells fill the 3 × 2 map that parse builds; the cell with the high bit set is expected back
// unchanged, so the parser keeps cells exactly as it reads them.
const std::vector<uint32_t> kCells = {1, 2, 0, 3, 0x80000004, 5};

std::vector<uint32_t> cellsOf(const VXTMXLayerInfo* layer) {
    // Copies cellCount entries from the layer's raw cell array so that whole layers can be
    // compared with EXPECT_EQ.
    return {layer->tiles(), layer->tiles() + layer->cellCount()};
}

VXTMXMapInfo* parse(const std::string& body, const std::string& orientation = "orthogonal") {
    // Wraps body in a 3 × 2 map of 32 × 16 tiles; the sizes of every layer in this file match it.
    return VXTMXMapInfo::formatWithXML(map(orientation, 3, 2, 32, 16, body), "");
}

TEST(VXTMXMapInfoTest, ReadsAMapItsTilesetAndALayer) {
    // The extra attributes need their leading blank, because tileset pastes them straight after
    // the tileheight attribute.
    VXTMXMapInfo* info = parse(tileset("ground", 1, 32, 16, "tiles.png", " spacing=\"2\" margin=\"1\"") +
                               layer("floor", 3, 2, kCells));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->orientation(), VXTMXOrientation::Orthogonal);
    EXPECT_EQ(info->mapSize(), CGSizeMake(3, 2));
    EXPECT_EQ(info->tileSize(), CGSizeMake(32, 16));
    ASSERT_EQ(info->tilesets().size(), 1u);
    const VXTMXTilesetInfo* tiles = info->tilesets()[0];
    EXPECT_EQ(tiles->name(), "ground");
    EXPECT_EQ(tiles->firstGid(), 1u);
    EXPECT_EQ(tiles->spacing(), 2u);
    EXPECT_EQ(tiles->margin(), 1u);
    EXPECT_EQ(tiles->tileSize(), CGSizeMake(32, 16));
    EXPECT_EQ(tiles->sourceImage(), "tiles.png");
    ASSERT_EQ(info->layers().size(), 1u);
    const VXTMXLayerInfo* floor = info->layers()[0];
    EXPECT_EQ(floor->name(), "floor");
    EXPECT_EQ(floor->layerSize(), CGSizeMake(3, 2));
    EXPECT_TRUE(floor->visible());
    EXPECT_EQ(floor->opacity(), 255);
    EXPECT_EQ(cellsOf(floor), kCells);
}

struct OrientationCase {
    const char* name;
    VXTMXOrientation orientation;
};

using case_name::PrintTo;

class OrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationTest, NamesMapToNumbers) {
    VXTMXMapInfo* info = parse("", GetParam().name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->orientation(), GetParam().orientation);
}

INSTANTIATE_TEST_SUITE_P(Names, OrientationTest,
                         ::testing::Values(OrientationCase{"orthogonal", VXTMXOrientation::Orthogonal},
                                           OrientationCase{"isometric", VXTMXOrientation::Isometric},
                                           OrientationCase{"hexagonal", VXTMXOrientation::Hexagonal},
                                           OrientationCase{"staggered", VXTMXOrientation::Orthogonal}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each layer's encoding is its own: a plain layer after compressed ones is still read.
TEST(VXTMXMapInfoTest, EveryEncodingGivesTheSameCellsInAnyOrder) {
    // Compressed and plain layers in any order: a layer's encoding must not carry over to the
    // layers after it.
    VXTMXMapInfo* info = parse(layer("gzip", 3, 2, kCells, Encoding::Gzip) + layer("zlib", 3, 2, kCells, Encoding::Zlib) +
                               layer("plain", 3, 2, kCells, Encoding::Base64) + layer("gzip2", 3, 2, kCells, Encoding::Gzip));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->layers().size(), 4u);
    for (const Ref<VXTMXLayerInfo>& layer : info->layers()) EXPECT_EQ(cellsOf(layer), kCells) << layer->name();
}

struct LayerAttributeCase {
    // Pasted into the layer tag as it stands, so every non-empty value starts with a blank.
    const char* attributes;
    bool visible;
    uint8_t opacity;
};

// The attributes without their leading blank, as they stand in the layer's tag.
void PrintTo(const LayerAttributeCase& row, std::ostream* out) { *out << (*row.attributes ? row.attributes + 1 : "none"); }

class LayerAttributeTest : public ::testing::TestWithParam<LayerAttributeCase> {};

TEST_P(LayerAttributeTest, VisibilityAndOpacity) {
    VXTMXMapInfo* info = parse(layer("l", 3, 2, kCells, Encoding::Base64, GetParam().attributes));
    ASSERT_EQ(info->layers().size(), 1u);
    EXPECT_EQ(info->layers()[0]->visible(), GetParam().visible);
    EXPECT_EQ(info->layers()[0]->opacity(), GetParam().opacity);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerAttributeTest,
                         ::testing::Values(LayerAttributeCase{"", true, 255},
                                           LayerAttributeCase{" opacity=\"0.5\"", true, 127},
                                           LayerAttributeCase{" visible=\"1\" opacity=\"1\"", true, 255},
                                           LayerAttributeCase{" visible=\"0\"", false, 255},
                                           LayerAttributeCase{" visible=\"false\"", true, 255},
                                           // Out of range: clamped to the byte, not wrapped.
                                           LayerAttributeCase{" opacity=\"7\"", true, 255},
                                           LayerAttributeCase{" opacity=\"-0.5\"", true, 0},
                                           LayerAttributeCase{" opacity=\"nan\"", true, 0},
                                           LayerAttributeCase{" opacity=\"1e300\"", true, 255}));

TEST(VXTMXMapInfoTest, LayerOffsetIsInTiles) {
    VXTMXMapInfo* info = parse(layer("l", 3, 2, kCells, Encoding::Base64, " x=\"2\" y=\"-1\""));
    // The offset is kept in tiles, (2, -1), with no scaling by the 32 × 16 tile size.
    EXPECT_EQ(info->layers()[0]->offset(), CGPointMake(2, -1));
}

TEST(VXTMXMapInfoTest, PropertiesGoToTheirOwner) {
    VXTMXMapInfo* info = parse(
        "<properties><property name=\"level\" value=\"3\"/></properties>"
        "<tileset name=\"t\" firstgid=\"10\" tilewidth=\"32\" tileheight=\"16\"><image source=\"t.png\"/>"
        "<tile id=\"2\"><properties><property name=\"solid\" value=\"yes\"/></properties></tile></tileset>"
        "<layer name=\"l\" width=\"3\" height=\"2\"><properties><property name=\"vx_vertexz\" value=\"-2\"/></properties>" +
        data(kCells) + "</layer>"
        "<objectgroup name=\"things\"><properties><property name=\"kind\" value=\"enemies\"/></properties>"
        "<object name=\"a\" x=\"0\" y=\"0\"><properties><property name=\"hp\" value=\"7\"/></properties></object>"
        "</objectgroup>");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->properties(), (VXTMXProperties{{"level", "3"}}));
    // Tile id 2 of a tileset whose first GID is 10 is stored under GID 10 + 2 = 12.
    EXPECT_EQ(info->tileProperties().at(12), (VXTMXProperties{{"solid", "yes"}}));
    EXPECT_EQ(info->layers()[0]->properties(), (VXTMXProperties{{"vx_vertexz", "-2"}}));
    const VXTMXObjectGroup* group = info->objectGroups().at(0);
    ASSERT_NE(group->propertyNamed("kind"), nullptr);
    EXPECT_EQ(*group->propertyNamed("kind"), "enemies");
    // propertyNamed returns a pointer, null for a name the group lacks, so it must be checked
    // before it is dereferenced.
    EXPECT_EQ(group->propertyNamed("speed"), nullptr);
    EXPECT_EQ(group->objectNamed("a")->at("hp"), "7");
}

TEST(VXTMXMapInfoTest, ObjectsAreFlippedToABottomLeftOrigin) {
    // 10 × 10 map of 32-pixel tiles, groups at offset (0, 0) and (1, 2) tiles.
    VXTMXMapInfo* info = VXTMXMapInfo::formatWithXML(
        map("orthogonal", 10, 10, 32, 32,
            "<objectgroup name=\"g\">"
            "<object name=\"box\" type=\"crate\" x=\"16\" y=\"32\" width=\"8\" height=\"16\"/>"
            "<object name=\"path\" x=\"1\" y=\"2\"><polyline points=\"0,0 5,5\"/></object>"
            "<object name=\"zone\"><polygon points=\"0,0 1,0 1,1\"/></object>"
            "</objectgroup>"
            "<property name=\"dropped\" value=\"1\"/>"
            "<objectgroup name=\"moved\" x=\"1\" y=\"2\"><object name=\"m\" x=\"0\" y=\"0\" height=\"0\"/></objectgroup>"),
        "");
    ASSERT_EQ(info->objectGroups().size(), 2u);
    const VXTMXObjectGroup* group = info->objectGroups()[0];
    const VXTMXProperties box = *group->objectNamed("box");
    // y is turned over against the 10 × 32 = 320 pixel map height: 320 − 32 − 16 = 272; x stays 16
    // because this group has no offset.
    EXPECT_EQ(box, (VXTMXProperties{{"name", "box"}, {"type", "crate"}, {"x", "16"}, {"y", "272"}, {"width", "8"}, {"height", "16"}}));
    EXPECT_EQ(group->objectNamed("path")->at("polylinePoints"), "0,0 5,5");
    EXPECT_EQ(group->objectNamed("zone")->at("polygonPoints"), "0,0 1,0 1,1");
    // An object with no x attribute gets no "x" key at all, not one set to zero.
    EXPECT_EQ(group->objectNamed("zone")->count("x"), 0u);
    EXPECT_EQ(group->objectNamed("nobody"), nullptr);
    // The property after the group closed has no owner.
    EXPECT_TRUE(info->properties().empty());
    const VXTMXObjectGroup* moved = info->objectGroups()[1];
    // The group's tile offset (1, 2) times the 32-pixel tiles gives (32, 64) pixels.
    EXPECT_EQ(moved->positionOffset(), CGPointMake(32, 64));
    EXPECT_EQ(moved->objectNamed("m")->at("x"), "32");
    // x is 0 + 32; y is 320 − (0 + 64) − height 0 = 256.
    EXPECT_EQ(moved->objectNamed("m")->at("y"), "256");
}

TEST(VXTMXMapInfoTest, AnExternalTilesetIsReadBesideTheMapWithTheMapsFirstGid) {
    ResourceRoot root;
    root.write("maps/set.tsx",
               "<?xml version=\"1.0\"?><tileset name=\"outside\" firstgid=\"99\" tilewidth=\"16\" tileheight=\"8\" spacing=\"1\">"
               "<tileoffset x=\"4\" y=\"2\"/><image source=\"set.png\"/>"
               "<tile id=\"1\"><properties><property name=\"p\" value=\"q\"/></properties></tile></tileset>");
    root.write("maps/world.tmx", map("orthogonal", 3, 2, 16, 8,
                                     "<tileset firstgid=\"5\" source=\"set.tsx\"/>" + layer("l", 3, 2, kCells) +
                                         tileset("after", 20, 16, 8, "after.png")));
    // The path is relative to the resource root; the .tsx is looked up beside the map, in maps/.
    VXTMXMapInfo* info = VXTMXMapInfo::formatWithTMXFile("maps/world.tmx");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->filename(), "maps/world.tmx");
    ASSERT_EQ(info->tilesets().size(), 2u);
    const VXTMXTilesetInfo* outside = info->tilesets()[0];
    EXPECT_EQ(outside->name(), "outside");
    // The map's firstgid 5 wins over the 99 written inside the .tsx file.
    EXPECT_EQ(outside->firstGid(), 5u);
    EXPECT_EQ(outside->spacing(), 1u);
    // The image source is resolved against the .tsx file's directory.
    EXPECT_EQ(outside->sourceImage(), "maps/set.png");
    EXPECT_EQ(outside->tileOffset(), CGPointMake(4, 2));
    // The offset is divided by the tile size: 4 / 16 = 0.25 and 2 / 8 = 0.25.
    EXPECT_EQ(outside->tileAnchorPoint(), CGPointMake(0.25, 0.25));
    // Tile id 1 is stored under the map's first GID: 5 + 1 = 6.
    EXPECT_EQ(info->tileProperties().at(6), (VXTMXProperties{{"p", "q"}}));
    // The remembered first GID went to the external tileset only.
    EXPECT_EQ(info->tilesets()[1]->firstGid(), 20u);
    // An inline tileset's image is resolved against the map's own directory.
    EXPECT_EQ(info->tilesets()[1]->sourceImage(), "maps/after.png");
    EXPECT_EQ(cellsOf(info->layers()[0]), kCells);
}

TEST(VXTMXMapInfoTest, AMissingFileGivesNoMap) {
    ResourceRoot root;
    // The fresh root makes sure the lookup happens in an empty directory.
    EXPECT_EQ(VXTMXMapInfo::formatWithTMXFile("nowhere.tmx"), nullptr);
}

// Sources from data stay below the resource root and go one level deep.
TEST(VXTMXMapInfoTest, UnsafeAndRecursiveSourcesAreRefused) {
    ResourceRoot root;
    root.write("outside.tsx", "<tileset name=\"outside\" tilewidth=\"8\" tileheight=\"8\"/>");
    // loop.tsx names itself from inside; the nested reference must not be followed.
    root.write("maps/loop.tsx", "<tileset name=\"loop\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"50\" source=\"loop.tsx\"/></tileset>");
    root.write("maps/self.tmx", map("orthogonal", 1, 1, 8, 8,
                                    "<tileset firstgid=\"1\" source=\"../outside.tsx\"/>"
                                    "<tileset firstgid=\"1\" source=\"" + (root.path() / "outside.tsx").string() + "\"/>"
                                    "<tileset firstgid=\"1\" source=\"self.tmx\"/>"
                                    "<tileset firstgid=\"7\" source=\"loop.tsx\"/>"
                                    "<tileset name=\"bad image\" tilewidth=\"8\" tileheight=\"8\"><image source=\"../x.png\"/></tileset>"));
    VXTMXMapInfo* info = VXTMXMapInfo::formatWithTMXFile("maps/self.tmx");
    ASSERT_NE(info, nullptr);
    // Of the five tilesets, the ".." source, the absolute source and the map naming itself add
    // nothing; loop is kept without its nested self-reference, and the inline set is kept without
    // its image.
    ASSERT_EQ(info->tilesets().size(), 2u);
    EXPECT_EQ(info->tilesets()[0]->name(), "loop");
    // The firstgid comes from the map's tileset tag (7), not from the tileset inside loop.tsx
    // (50).
    EXPECT_EQ(info->tilesets()[0]->firstGid(), 7u);
    EXPECT_EQ(info->tilesets()[1]->name(), "bad image");
    // The ".." image path is refused, leaving an empty source while the rest of the tileset is
    // kept.
    EXPECT_EQ(info->tilesets()[1]->sourceImage(), "");
}

struct BadDataCase {
    const char* name;
    std::string layerElement;
};

class BadDataTest : public ::testing::TestWithParam<BadDataCase> {};

// Data that is missing, of the wrong length, unreadable or not base64 leaves empty cells.
TEST_P(BadDataTest, GivesEmptyCells) {
    VXTMXMapInfo* info = parse(GetParam().layerElement);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->layers().size(), 1u);
    // Six zero cells: the layer keeps its 3 × 2 size even though its data is thrown away.
    EXPECT_EQ(cellsOf(info->layers()[0]), std::vector<uint32_t>(6, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDataTest,
    ::testing::Values(
        BadDataCase{"NoData", "<layer name=\"l\" width=\"3\" height=\"2\"/>"},
        BadDataCase{"Short", layer("l", 3, 2, {1, 2, 3})},
        BadDataCase{"Long", layer("l", 3, 2, std::vector<uint32_t>(7, 1))},
        BadDataCase{"ShortCompressed", layer("l", 3, 2, {1, 2, 3}, Encoding::Zlib)},
        BadDataCase{"LongCompressed", layer("l", 3, 2, std::vector<uint32_t>(100, 1), Encoding::Gzip)},
        BadDataCase{"CorruptCompressed", "<layer name=\"l\" width=\"3\" height=\"2\"><data encoding=\"base64\" "
                                         "compression=\"zlib\">AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA</data></layer>"},
        BadDataCase{"Csv", "<layer name=\"l\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,2,0,3,4,5</data></layer>"},
        BadDataCase{"Xml", "<layer name=\"l\" width=\"3\" height=\"2\"><data><tile gid=\"1\"/></data></layer>"},
        // Data after its layer closed belongs to no layer.
        BadDataCase{"Orphan", "<layer name=\"l\" width=\"3\" height=\"2\"/>" + data(kCells)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VXTMXMapInfoTest, OversizedLayersAreDropped) {
    // 2147483647 × 2147483647 cells are far too many for one layer; the properties inside it must
    // go with the dropped layer instead of landing on the next one.
    VXTMXMapInfo* info = parse("<layer name=\"huge\" width=\"2147483647\" height=\"2147483647\">" + data(kCells) +
                               "<properties><property name=\"a\" value=\"b\"/></properties></layer>"
                               "<layer name=\"wide\" width=\"100000\" height=\"1\"/>" + layer("fine", 3, 2, kCells));
    ASSERT_EQ(info->layers().size(), 1u);
    EXPECT_EQ(info->layers()[0]->name(), "fine");
    // Shows that the huge layer's properties did not spill over onto fine.
    EXPECT_TRUE(info->layers()[0]->properties().empty());
    EXPECT_EQ(cellsOf(info->layers()[0]), kCells);
}

TEST(VXTMXMapInfoTest, ElementsOutsideTheirParentAreIgnored) {
    VXTMXMapInfo* info = VXTMXMapInfo::formatWithXML(
        "<map width=\"1\" height=\"1\"><tile id=\"3\"><properties><property name=\"x\" value=\"y\"/></properties></tile>"
        "<image source=\"i.png\"/><tileoffset x=\"1\" y=\"1\"/><object name=\"o\"/><polygon points=\"1,1\"/></map>"
        "<property name=\"late\" value=\"1\"/>",
        "");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->tileProperties().empty());
    EXPECT_TRUE(info->properties().empty());
    EXPECT_TRUE(info->tilesets().empty());
    EXPECT_TRUE(info->objectGroups().empty());
}

// A document that declares entities is stopped before expanding them; what came first stays.
TEST(VXTMXMapInfoTest, EntityDeclarationsStopTheParse) {
    VXTMXMapInfo* info = VXTMXMapInfo::formatWithXML(
        "<!DOCTYPE map [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<map width=\"5\" height=\"5\"><properties><property name=\"p\" value=\"&b;\"/></properties></map>",
        "");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->properties().empty());
    EXPECT_EQ(info->mapSize(), CGSizeZero);
}

TEST(VXTMXMapInfoTest, AnXMLErrorKeepsWhatWasRead) {
    // The document is cut off inside the second layer's data; that layer is kept with empty cells
    // and the first layer is untouched.
    VXTMXMapInfo* info = parse(layer("first", 3, 2, kCells) + "<layer name=\"cut\" width=\"3\" height=\"2\"><data encoding=\"base64\">AQAAAA");
    ASSERT_EQ(info->layers().size(), 2u);
    EXPECT_EQ(cellsOf(info->layers()[0]), kCells);
    EXPECT_EQ(cellsOf(info->layers()[1]), std::vector<uint32_t>(6, 0));
}

struct RectCase {
    uint32_t gid;
    CGRect rect;
};

// Prints the GID in hex with a 0x prefix, so the case with flag bits set can be read in the test
// name.
void PrintTo(const RectCase& row, std::ostream* out) { *out << "gid " << std::hex << std::showbase << row.gid; }

class RectForGIDTest : public ::testing::TestWithParam<RectCase> {};

// A 3-wide image: 100 px, margin 2, spacing 4, tiles 28 × 20, first GID 10.
TEST_P(RectForGIDTest, CutsTheImageInRows) {
    Ref<VXTMXTilesetInfo> tileset = VXTMXTilesetInfo::tilesetInfo();
    tileset->setFirstGid(10);
    tileset->setTileSize(CGSizeMake(28, 20));
    tileset->setMargin(2);
    tileset->setSpacing(4);
    tileset->setImageSize(CGSizeMake(100, 100));
    // Left margin 2 plus three 28-pixel tiles plus two 4-pixel gaps is 94; with the right margin
    // that is 96 ≤ 100, while a fourth tile would need 128.
    EXPECT_EQ(tileset->tilesPerRow(), 3u);
    EXPECT_EQ(tileset->rectForGID(GetParam().gid), GetParam().rect);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectForGIDTest,
                         ::testing::Values(RectCase{10, CGRectMake(2, 2, 28, 20)}, RectCase{12, CGRectMake(66, 2, 28, 20)},
                                           RectCase{13, CGRectMake(2, 26, 28, 20)},
                                           RectCase{14 | 0xE0000000, CGRectMake(34, 26, 28, 20)},
                                           // Below the first GID: the first tile's place, no wrap-around.
                                           RectCase{3, CGRectMake(2, 2, 28, 20)}));

TEST(VXTMXTilesetInfoTest, AnImageNarrowerThanATileHasNoRows) {
    Ref<VXTMXTilesetInfo> tileset = VXTMXTilesetInfo::tilesetInfo();
    tileset->setTileSize(CGSizeMake(32, 32));
    tileset->setImageSize(CGSizeMake(16, 64));
    // A 16-pixel-wide image cannot hold a 32-pixel tile, so there are no tiles per row.
    EXPECT_EQ(tileset->tilesPerRow(), 0u);
    // With no tiles per row, any GID gives a rect at the origin in the tile's size.
    EXPECT_EQ(tileset->rectForGID(5), CGRectMake(0, 0, 32, 32));
    tileset->setTileSize(CGSizeZero);
    EXPECT_EQ(tileset->tilesPerRow(), 0u);
    tileset->setTileOffset(CGPointMake(3, 3));
    // With a zero tile size the anchor is zero, not the result of dividing by zero.
    EXPECT_EQ(tileset->tileAnchorPoint(), CGPointZero);
    // A huge offset stays within single precision.
    tileset->setTileSize(CGSizeMake(1, 1));
    tileset->setTileOffset(CGPointMake(1e300, -1e300));
    // 1e300 divided by a 1-pixel tile is clamped to ±FLT_MAX.
    EXPECT_EQ(tileset->tileAnchorPoint(), CGPointMake(double(FLT_MAX), -double(FLT_MAX)));
}

}  // namespace
