// The continuous mesh: (grid size, texture, flipped) → vertex positions, texture
// coordinates and indices; accessors checked against the grid.

// STD
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/base/VXException.h"
#include "tests/engine/effects/GridTestSupport.h"

namespace {

using VXGrid3DTest = DirectorViewTest;
using Probe = MeshProbe<VXGrid3D>;

// Vertices are stored column by column, with vertex (x, y) in slot x · 3 + y for 3 rows of points,
// so tile (0, 0) has corners 0, 3, 4 and 1. There are 4 · 3 = 12 vertices, and the step is 60 / 3
// by 40 / 2.
TEST_F(VXGrid3DTest, SharesCornersBetweenTilesColumnByColumn) {
    // 64 × 64 pixels holding 60 × 40: tiles of 20 × 20 points at content scale 1.
    Probe* grid = Probe::with({3, 2}, blankTexture(64, 64, {60, 40}), false);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->vertices().size(), 12u);
    EXPECT_EQ(grid->step().x, 20);
    EXPECT_EQ(grid->step().y, 20);
    // Tile (x, y) sits in slot y × w + x: a, b, d, b, c, d.
    const std::vector<GLushort> indices = {0, 3, 1, 3, 4, 1,  3, 6, 4, 6, 7, 4,  6, 9, 7, 9, 10, 7,
                                           1, 4, 2, 4, 5, 2,  4, 7, 5, 7, 8, 5,  7, 10, 8, 10, 11, 8};
    EXPECT_EQ(grid->indices(), indices);
    struct Corner { double x, y; float px, py; };
    for (const Corner& c : {Corner{0, 0, 0, 0}, {3, 0, 60, 0}, {1, 2, 20, 40}, {3, 2, 60, 40}}) {
        const _vxVertex3F v = grid->vertex({c.x, c.y});
        EXPECT_EQ(v.x, c.px);
        EXPECT_EQ(v.y, c.py);
        EXPECT_EQ(v.z, 0);
        // Texture coordinates divide by the texture's 64 pixels, not by the 60 × 40 of its
        // content, so the content's right edge sits at u = 60/64.
        const _vxTex2F t = grid->texCoords()[size_t(c.x * 3 + c.y)];
        EXPECT_FLOAT_EQ(t.u, c.px / 64);
        EXPECT_FLOAT_EQ(t.v, c.py / 64);
    }
}

// Flipped, v is (40 − y) / 64: vertex (0, 0) maps to the top of the content, and vertex (0, 2), at
// y = 40, maps to 0. Turning the flag off recomputes the coordinates at once.
TEST_F(VXGrid3DTest, FlippedTextureCountsRowsFromTheTopOfItsContent) {
    Probe* grid = Probe::with({3, 2}, blankTexture(64, 64, {60, 40}), true);
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->texCoords()[0].v, 40.0f / 64);  // vertex (0, 0)
    EXPECT_FLOAT_EQ(grid->texCoords()[2].v, 0);           // vertex (0, 2)
    grid->setIsTextureFlipped(false);
    EXPECT_FLOAT_EQ(grid->texCoords()[0].v, 0);
}

// There are 16 · 11 = 176 vertices and texture coordinates, and 150 tiles of two triangles give
// 150 · 6 = 900 indices.
TEST_F(VXGrid3DTest, FifteenByTenHasItsCounts) {
    Probe* grid = Probe::with({15, 10}, blankTexture(64, 64, {60, 40}), false);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->vertices().size(), 176u);
    EXPECT_EQ(grid->texCoords().size(), 176u);
    EXPECT_EQ(grid->indices().size(), 900u);
}

TEST_F(VXGrid3DTest, VerticesMoveAndTheOriginalsStay) {
    VXGrid3D* grid = VXGrid3D::gridWithSize({3, 2}, blankTexture(64, 64, {60, 40}), false);
    ASSERT_NE(grid, nullptr);
    grid->setVertex({1, 1}, {5, 6, 7});
    EXPECT_EQ(grid->vertex({1, 1}).z, 7);
    EXPECT_EQ(grid->originalVertex({1, 1}).x, 20);
    EXPECT_EQ(grid->originalVertex({1, 1}).z, 0);
}

// Negative, past-the-end, negative-fraction and NaN positions throw from each accessor. (3, 2),
// the far corner of a 3 × 2 grid, still counts as inside.
TEST_F(VXGrid3DTest, PositionsOutsideTheGridThrow) {
    VXGrid3D* grid = VXGrid3D::gridWithSize({3, 2}, blankTexture(64, 64, {60, 40}), false);
    ASSERT_NE(grid, nullptr);
    for (CGPoint p : {CGPoint{-1, 0}, {4, 0}, {0, 3}, {0, -0.5}, {NAN, 0}}) {
        EXPECT_THROW(grid->vertex(p), VXException) << p.x << ", " << p.y;
        EXPECT_THROW(grid->originalVertex(p), VXException);
        EXPECT_THROW(grid->setVertex(p, {}), VXException);
    }
    EXPECT_NO_THROW(grid->vertex({3, 2}));
}

}  // namespace
