// Indexing a triangle list: shared corners within the window are written once, the indexed
// triangles are exactly the listed ones, and a corner seen too long ago is written again.

// STD
#include <cstdint>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/extras/vxTriangleIndex.h"

namespace {

/// A vertex told apart by its position only.
_vxV2F_C4B_T2F corner(float x) { return {{x, 0}, {255, 255, 255, 255}, {0, 0}}; }

struct IndexCase {
    const char* name;
    std::vector<float> triangles;  ///< x of each listed vertex
    std::vector<uint32_t> indices;
    uint32_t distinct;
};

TEST(vxTriangleIndexTest, SharedCornersAreWrittenOnceAndTheTrianglesStayTheSame) {
    const IndexCase cases[] = {
        {"a dot's two triangles", {1, 2, 3, 1, 3, 4}, {0, 1, 2, 0, 2, 3}, 4},
        {"a segment's six",
         {0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 6, 4, 5, 6, 7, 5},
         {0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 6, 4, 5, 6, 7, 5},
         8},
        {"nothing shared", {1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5}, 6},
        {"a corner beyond the window is written again",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 8, 7},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7},
         10},
        {"nothing", {}, {}, 0},
    };
    for (const IndexCase& c : cases) {
        std::vector<_vxV2F_C4B_T2F> triangles;
        for (float x : c.triangles) triangles.push_back(corner(x));
        std::vector<_vxV2F_C4B_T2F> vertices(triangles.size());
        std::vector<uint32_t> indices(triangles.size());
        const uint32_t distinct =
            vxIndexTriangles(triangles.data(), uint32_t(triangles.size()), vertices.data(), indices.data());
        EXPECT_EQ(distinct, c.distinct) << c.name;
        EXPECT_EQ(indices, c.indices) << c.name;
        for (size_t i = 0; i < triangles.size(); ++i)
            EXPECT_EQ(vertices[indices[i]].vertices.x, triangles[i].vertices.x) << c.name << ", vertex " << i;
    }
}

TEST(vxTriangleIndexTest, VerticesDifferingInAnyFieldStayApart) {
    _vxV2F_C4B_T2F base = corner(1), colour = base, edge = base, negativeZero = corner(0);
    colour.colors.a = 254;
    edge.texCoords.u = 1;
    negativeZero.vertices.x = -0.0f;  // equal as a number, not as bits: kept apart, never merged wrongly
    const _vxV2F_C4B_T2F triangles[] = {base, colour, edge, corner(0), negativeZero, base};
    _vxV2F_C4B_T2F vertices[6];
    uint32_t indices[6];
    EXPECT_EQ(vxIndexTriangles(triangles, 6, vertices, indices), 5u);
    EXPECT_EQ(indices[5], 0u);
}

}  // namespace
