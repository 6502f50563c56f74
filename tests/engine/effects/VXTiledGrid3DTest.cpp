// The tiled mesh: four corners a tile in tile order x × h + y, indices two triangles a
// tile; tiles read and written as quads, checked against the grid.

// STD
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/base/VXException.h"
#include "tests/engine/effects/GridTestSupport.h"

namespace {

using VXTiledGrid3DTest = DirectorViewTest;
using Probe = MeshProbe<VXTiledGrid3D>;

// Exact equality on x, y and z. The corners here are multiples of the 20-point step, so no
// rounding enters.
bool same(const _vxVertex3F& a, const _vxVertex3F& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST_F(VXTiledGrid3DTest, EachTileHasItsOwnCorners) {
    // 3 × 2 tiles over a 60 × 40 content size give steps of 20 × 20, and 6 tiles × 4 corners give
    // 24 vertices.
    Probe* grid = Probe::with({3, 2}, blankTexture(64, 64, {60, 40}), false);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->vertices().size(), 24u);
    // Tile t takes vertices 4t … 4t + 3 and the six indices 4t + 0, 1, 2, 1, 2, 3. These form two
    // triangles sharing the br–tl edge.
    EXPECT_EQ(std::vector<GLushort>(grid->indices().begin(), grid->indices().begin() + 12),
              (std::vector<GLushort>{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}));
    // Tile (1, 1) is number 1 × 2 + 1 = 3: corners bottom-left, bottom-right, top-left, top-right.
    const _vxQuad3 q = grid->tile({1, 1});
    EXPECT_TRUE(same(q.bl, {20, 20, 0}));
    EXPECT_TRUE(same(q.br, {40, 20, 0}));
    EXPECT_TRUE(same(q.tl, {20, 40, 0}));
    EXPECT_TRUE(same(q.tr, {40, 40, 0}));
    // Tile 3's first corner is vertex 3 × 4 = 12, and vertex 15 is its top-right corner. Its
    // texture coordinates are its position (40, 40) over the 64-pixel texture.
    EXPECT_TRUE(same(grid->vertices()[12], q.bl));
    EXPECT_FLOAT_EQ(grid->texCoords()[15].u, 40.0f / 64);
    EXPECT_FLOAT_EQ(grid->texCoords()[15].v, 40.0f / 64);
}

TEST_F(VXTiledGrid3DTest, FifteenByTenHasItsCounts) {
    Probe* grid = Probe::with({15, 10}, blankTexture(64, 64, {60, 40}), false);
    ASSERT_NE(grid, nullptr);
    // 15 × 10 = 150 tiles give 150 × 4 = 600 vertices and 150 × 6 = 900 indices, the last of which
    // names vertex 599.
    EXPECT_EQ(grid->vertices().size(), 600u);
    EXPECT_EQ(grid->indices().size(), 900u);
    EXPECT_EQ(grid->indices().back(), 599);
}

TEST_F(VXTiledGrid3DTest, TilesMoveAndTheOriginalsStay) {
    VXTiledGrid3D* grid = VXTiledGrid3D::gridWithSize({3, 2}, blankTexture(64, 64, {60, 40}), false);
    ASSERT_NE(grid, nullptr);
    const _vxQuad3 moved{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    // Tiles share no vertices, so moving tile (2, 0) leaves its original untouched. It also leaves
    // the tile above with its own corner at (40, 20).
    grid->setTile({2, 0}, moved);
    EXPECT_TRUE(same(grid->tile({2, 0}).tr, {4, 4, 4}));
    EXPECT_TRUE(same(grid->originalTile({2, 0}).tr, {60, 20, 0}));
    EXPECT_TRUE(same(grid->tile({2, 1}).bl, {40, 20, 0}));  // the neighbour above keeps its corner
}

TEST_F(VXTiledGrid3DTest, PositionsOutsideTheGridThrow) {
    VXTiledGrid3D* grid = VXTiledGrid3D::gridWithSize({3, 2}, blankTexture(64, 64, {60, 40}), false);
    ASSERT_NE(grid, nullptr);
    // x must lie in 0 … 2 and y in 0 … 1. Both readers and the writer throw on a position past
    // either end, on a negative one and on an infinite one.
    for (CGPoint p : {CGPoint{3, 0}, {0, 2}, {-1, 1}, {INFINITY, 0}}) {
        EXPECT_THROW(grid->tile(p), VXException) << p.x << ", " << p.y;
        EXPECT_THROW(grid->originalTile(p), VXException);
        EXPECT_THROW(grid->setTile(p, {}), VXException);
    }
    EXPECT_NO_THROW(grid->tile({2, 1}));
}

}  // namespace
