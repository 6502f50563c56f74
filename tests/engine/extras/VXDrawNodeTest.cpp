// Draw node: capacity and growth, vertex counts per primitive, the polygon's inset, border
// and fringe, refused and degenerate input, colour clamping, and pixels drawn in one call.

// STD
#include <cmath>
#include <limits>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/extras/VXDrawNode.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/engine/extras/ExtrasTestSupport.h"

namespace {

using extras_test::kBlack;

// Float colours go into the draw calls, and the byte colours are what the buffer and framebuffer
// are expected to hold; kClearF is the border colour whenever the border width is 0.
constexpr _vxColor4F kRedF{1, 0, 0, 1};
constexpr _vxColor4F kGreenF{0, 1, 0, 1};
constexpr _vxColor4F kClearF{0, 0, 0, 0};
constexpr _vxColor4B kRed{255, 0, 0, 255};
constexpr _vxColor4B kGreen{0, 255, 0, 255};

/// Clockwise (with y up).
const std::vector<CGPoint> kSquare{{10, 10}, {10, 50}, {50, 50}, {50, 10}};

using VXDrawNodeTest = PixelGLTest;

// A new node has room for 512 vertices, uses premultiplied-alpha blending (GL_ONE,
// GL_ONE_MINUS_SRC_ALPHA), and draws with the position-length-texture-colour program.
TEST_F(VXDrawNodeTest, StartsEmptyWith512VerticesAndDrawsNothing) {
    VXDrawNode* node = VXDrawNode::node();
    EXPECT_EQ(node->bufferCapacity(), 512u);
    EXPECT_EQ(node->bufferCount(), 0);
    EXPECT_EQ(node->blendFunc(), (_vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(node->shaderProgram(),
              VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionLengthTextureColor));
    // The draw counter is global, so it is zeroed here and the count after visit() holds only this
    // node's draws.
    __vxNumberOfDraws = 0;
    node->visit();
    EXPECT_EQ(__vxNumberOfDraws, 0u);
    // Visiting clears the dirty flag even when there were no vertices to upload.
    EXPECT_FALSE(node->isDirty());
    EXPECT_EQ(readPixel(32, 32), kBlack);
}

// The add hook is a plain function pointer, so each case's lambda must capture nothing.
struct CountCase {
    const char* name;
    void (*add)(VXDrawNode*);
    int32_t vertices;
};

TEST_F(VXDrawNodeTest, EachPrimitiveAddsItsTriangles) {
    const CGPoint triangle[] = {{0, 0}, {0, 10}, {10, 0}};
    // A captureless lambda can name a static local without capturing it, so the triangle is
    // reached through this pointer.
    static const CGPoint* triangleVerts = triangle;
    // Counts follow a fan of (n − 2) × 3 fill vertices plus six per edge band: triangle 3 + 18 =
    // 21, square 6 + 24 = 30 with or without a border, and two vertices 0 + 12 = 12; a dot is two
    // triangles, a segment six.
    const CountCase cases[] = {
        {"dot", [](VXDrawNode* n) { n->drawDot({5, 5}, 2, kRedF); }, 6},
        {"segment", [](VXDrawNode* n) { n->drawSegmentFrom({0, 0}, {10, 0}, 1, kRedF); }, 18},
        {"triangle", [](VXDrawNode* n) { n->drawPolyWithVerts(triangleVerts, 3, kRedF, 0, kClearF); }, 21},
        {"square", [](VXDrawNode* n) { n->drawPolyWithVerts(kSquare.data(), 4, kRedF, 2, kGreenF); }, 30},
        {"two vertices", [](VXDrawNode* n) { n->drawPolyWithVerts(kSquare.data(), 2, kRedF, 0, kClearF); }, 12},
    };
    for (const CountCase& c : cases) {
        VXDrawNode* node = VXDrawNode::node();
        c.add(node);
        EXPECT_EQ(node->bufferCount(), c.vertices) << c.name;
        EXPECT_TRUE(node->isDirty()) << c.name;
        for (int32_t i = 0; i < node->bufferCount(); ++i) {
            const _vxV2F_C4B_T2F& v = node->buffer()[i];
            // Edge normals and fade coordinates are divided out of point differences, so every
            // position and texture coordinate is checked for NaN or infinity.
            EXPECT_TRUE(std::isfinite(v.vertices.x) && std::isfinite(v.vertices.y) && std::isfinite(v.texCoords.u) &&
                        std::isfinite(v.texCoords.v))
                << c.name << " vertex " << i;
        }
    }
}

// The cases fit new capacity = capacity + max(capacity, need): 512 + max(512, 600) = 1112.
TEST_F(VXDrawNodeTest, GrowsByAtLeastItsCapacityAndRefusesPastTheLimit) {
    VXDrawNode* node = VXDrawNode::node();
    EXPECT_TRUE(node->ensureCapacity(600));
    EXPECT_EQ(node->bufferCapacity(), 1112u);  // 512 + max(512, 600)
    EXPECT_TRUE(node->ensureCapacity(1112));   // fits: no growth
    EXPECT_EQ(node->bufferCapacity(), 1112u);
    node->drawDot({0, 0}, 1, kRedF);
    // With 6 vertices from the dot, 6 + 1110 = 1116 exceeds 1112, so the node grows to 1112 +
    // max(1112, 1110) = 2224.
    EXPECT_TRUE(node->ensureCapacity(1110));
    EXPECT_EQ(node->bufferCapacity(), 2224u);  // doubles when the need is smaller

    // Refused requests leave capacity and count untouched, including one so large that adding the
    // 6 used vertices would wrap a uint64_t.
    EXPECT_FALSE(node->ensureCapacity(kVXDrawNodeMaxVertices));  // 6 already used
    EXPECT_FALSE(node->ensureCapacity(std::numeric_limits<uint64_t>::max()));
    EXPECT_EQ(node->bufferCapacity(), 2224u);
    EXPECT_EQ(node->bufferCount(), 6);
}

// Besides fewer than two vertices, a null pointer and counts at or past kVXDrawNodeMaxVertices are
// refused before anything is written or grown.
TEST_F(VXDrawNodeTest, RefusesPolygonsOfFewerThanTwoVertices) {
    VXDrawNode* node = VXDrawNode::node();
    EXPECT_FALSE(node->drawPolyWithVerts(kSquare.data(), 0, kRedF, 0, kClearF));
    EXPECT_FALSE(node->drawPolyWithVerts(kSquare.data(), 1, kRedF, 0, kClearF));
    EXPECT_FALSE(node->drawPolyWithVerts(nullptr, 4, kRedF, 0, kClearF));
    EXPECT_FALSE(node->drawPolyWithVerts(kSquare.data(), kVXDrawNodeMaxVertices, kRedF, 0, kClearF));
    EXPECT_FALSE(node->drawPolyWithVerts(kSquare.data(), std::numeric_limits<uint64_t>::max(), kRedF, 0, kClearF));
    EXPECT_EQ(node->bufferCount(), 0);
    EXPECT_EQ(node->bufferCapacity(), 512u);
}

// The buffer holds the fill fan first (six vertices for a square, pivoting on the first corner),
// then six vertices per edge band starting at index 6.
TEST_F(VXDrawNodeTest, WithoutBorderTheFillIsInsetHalfAPointInsideAFadingFringe) {
    VXDrawNode* node = VXDrawNode::node();
    ASSERT_TRUE(node->drawPolyWithVerts(kSquare.data(), 4, kRedF, 0, kClearF));
    const _vxV2F_C4B_T2F* v = node->buffer();
    // Fan of two triangles: the corners moved 0.5 inward along both axes, no fade.
    const float fan[6][2] = {{10.5, 10.5}, {10.5, 49.5}, {49.5, 49.5}, {10.5, 10.5}, {49.5, 49.5}, {49.5, 10.5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].vertices.x, fan[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].vertices.y, fan[i][1]) << i;
        EXPECT_EQ(v[i].texCoords.u, 0) << i;
        EXPECT_EQ(v[i].colors, kRed) << i;
    }
    // First edge band (x = 10): inner points at 10.5 full, outer at 9.5 fading along the normal (−1, 0).
    const _vxV2F_C4B_T2F& a0 = v[6];
    // b1 also lies 0.5 past the corner along y (50.5), so neighbouring bands overlap at the
    // corners; u runs from 0 at the inner side to −1 at the outer.
    const _vxV2F_C4B_T2F& b1 = v[8];
    EXPECT_FLOAT_EQ(a0.vertices.x, 10.5f);
    EXPECT_EQ(a0.texCoords.u, 0);
    EXPECT_FLOAT_EQ(b1.vertices.x, 9.5f);
    EXPECT_FLOAT_EQ(b1.vertices.y, 50.5f);
    EXPECT_FLOAT_EQ(b1.texCoords.u, -1);
    EXPECT_EQ(b1.colors, kRed);
}

// With border width 2 the band runs from x = 12 (u = 1) to x = 8 (u = −1), 4 points in all, and
// the fill keeps the original corners.
TEST_F(VXDrawNodeTest, ABorderCoversTheEdgesWithABandOfTwiceItsWidth) {
    VXDrawNode* node = VXDrawNode::node();
    ASSERT_TRUE(node->drawPolyWithVerts(kSquare.data(), 4, kRedF, 2, kGreenF));
    const _vxV2F_C4B_T2F* v = node->buffer();
    EXPECT_FLOAT_EQ(v[0].vertices.x, 10);  // no inset
    EXPECT_FLOAT_EQ(v[0].vertices.y, 10);
    EXPECT_EQ(v[0].colors, kRed);
    const _vxV2F_C4B_T2F& a0 = v[6];
    const _vxV2F_C4B_T2F& b1 = v[8];
    EXPECT_FLOAT_EQ(a0.vertices.x, 12);
    EXPECT_FLOAT_EQ(a0.texCoords.u, 1);  // −normal: soft on the inner side too
    EXPECT_FLOAT_EQ(b1.vertices.x, 8);
    EXPECT_FLOAT_EQ(b1.texCoords.u, -1);
    EXPECT_EQ(a0.colors, kGreen);

    // Fill and border bands go out in a single draw; the bands come after the fan in the buffer,
    // so the green covers the red along the edge at x = 9 and x = 10.
    __vxNumberOfDraws = 0;
    node->visit();
    EXPECT_EQ(__vxNumberOfDraws, 1u);
    EXPECT_EQ(readPixel(30, 30), kRed);
    EXPECT_EQ(readPixel(9, 30), kGreen);
    EXPECT_EQ(readPixel(10, 30), kGreen);
    EXPECT_EQ(readPixel(30, 50), kGreen);
    EXPECT_EQ(readPixel(4, 30), kBlack);
}

// The whole framebuffer is read back as bytes, so any pixel that differs between windings fails
// the comparison.
TEST_F(VXDrawNodeTest, APolygonCoversTheSamePixelsInEitherWinding) {
    const std::vector<CGPoint> counterClockwise(kSquare.rbegin(), kSquare.rend());
    const auto readFramebuffer = [] {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    struct Case {
        const char* name;
        double borderWidth;
        _vxColor4F borderColor;
    };
    // With border 3 the band reaches from x = 7 to x = 13, which puts pixel 8 inside it; the
    // fringed case checks only fill and background.
    for (const Case& c : {Case{"bordered", 3, kGreenF}, Case{"fringed", 0, kClearF}}) {
        std::vector<uint8_t> pictures[2];
        for (int winding = 0; winding < 2; ++winding) {
            const std::vector<CGPoint>& square = winding == 0 ? kSquare : counterClockwise;
            // Clearing before each winding leaves the node's own pixels as the only content of
            // each picture.
            glClear(GL_COLOR_BUFFER_BIT);
            VXDrawNode* node = VXDrawNode::node();
            ASSERT_TRUE(node->drawPolyWithVerts(square.data(), 4, kRedF, c.borderWidth, c.borderColor));
            node->visit();
            pictures[winding] = readFramebuffer();
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << c.name;
        // The band lies across the edge x = 10 and the fill stays inside it.
        EXPECT_EQ(readPixel(30, 30), kRed) << c.name;
        EXPECT_EQ(readPixel(4, 30), kBlack) << c.name;
        if (c.borderWidth > 0) {
            EXPECT_EQ(readPixel(8, 30), kGreen) << c.name;
        }
    }
}

// Two vertices give no fill fan, only the two edge bands, 12 vertices in all, each 2 points off
// the line at y = 20 and neither reaching past x = 10 or x = 50.
TEST_F(VXDrawNodeTest, ATwoVertexPolygonDrawsBandsAcrossItsSegment) {
    const CGPoint line[] = {{10, 20}, {50, 20}};
    VXDrawNode* node = VXDrawNode::node();
    ASSERT_TRUE(node->drawPolyWithVerts(line, 2, kRedF, 2, kGreenF));
    ASSERT_EQ(node->bufferCount(), 12);
    for (int32_t i = 0; i < 12; ++i) {
        const _vxVertex2F p = node->buffer()[i].vertices;
        EXPECT_FLOAT_EQ(std::fabs(p.y - 20), 2) << i;
        EXPECT_TRUE(p.x == 10 || p.x == 50) << i;
    }
    node->visit();
    for (int x : {12, 30, 47}) {
        EXPECT_EQ(readPixel(x, 19), kGreen) << x;
        EXPECT_EQ(readPixel(x, 20), kGreen) << x;
        EXPECT_EQ(readPixel(x, 25), kBlack) << x;
    }
}

// A zero-length segment and a polygon whose first edge has no length are the inputs whose normals
// would otherwise divide by zero.
TEST_F(VXDrawNodeTest, CoincidentPointsGiveNoNaN) {
    const CGPoint repeated[] = {{10, 10}, {10, 10}, {30, 30}, {30, 10}};
    VXDrawNode* node = VXDrawNode::node();
    node->drawSegmentFrom({5, 5}, {5, 5}, 3, kRedF);
    ASSERT_TRUE(node->drawPolyWithVerts(repeated, 4, kRedF, 1, kGreenF));
    for (int32_t i = 0; i < node->bufferCount(); ++i) {
        const _vxV2F_C4B_T2F& v = node->buffer()[i];
        EXPECT_TRUE(std::isfinite(v.vertices.x) && std::isfinite(v.vertices.y) && std::isfinite(v.texCoords.u) &&
                    std::isfinite(v.texCoords.v))
            << i;
    }
}

// Channel 2 clamps to 255, −1 to 0, NaN to 0, and 0.5 × 255 = 127.5 truncates to 127.
TEST_F(VXDrawNodeTest, ColourChannelsAreClampedToTheByteRange) {
    VXDrawNode* node = VXDrawNode::node();
    node->drawDot({0, 0}, 1, {2, -1, std::numeric_limits<float>::quiet_NaN(), 0.5f});
    EXPECT_EQ(node->buffer()[0].colors, (_vxColor4B{255, 0, 0, 127}));
}

// Both shapes share one buffer, so one visit issues one draw for all of them.
TEST_F(VXDrawNodeTest, DotsAndSegmentsAreSoftDiscsAndCapsules) {
    VXDrawNode* node = VXDrawNode::node();
    node->drawDot({16, 48}, 8, kRedF);
    node->drawSegmentFrom({10, 16}, {54, 16}, 4, kGreenF);
    __vxNumberOfDraws = 0;
    node->visit();
    EXPECT_EQ(__vxNumberOfDraws, 1u);  // everything in one call
    EXPECT_EQ(readPixel(16, 48), kRed);
    // (9, 41) is about 9.9 points from the centre (16, 48), beyond the radius of 8.
    EXPECT_EQ(readPixel(9, 41), kBlack);  // corner of the dot's square, outside the disc
    EXPECT_EQ(readPixel(32, 16), kGreen);
    EXPECT_EQ(readPixel(55, 16), kGreen);  // within the round cap beyond the end
    // (57, 19) lies √18 ≈ 4.24 from the end point (54, 16).
    EXPECT_EQ(readPixel(57, 19), kBlack);  // beyond the cap's corner
    EXPECT_EQ(readPixel(32, 22), kBlack);
}

// clear() empties the buffer but keeps the capacity and marks the node dirty, so the next visit
// uploads the empty buffer and then draws nothing.
TEST_F(VXDrawNodeTest, ClearUploadsAgainAndDrawsNothing) {
    VXDrawNode* node = VXDrawNode::node();
    node->drawDot({32, 32}, 8, kRedF);
    node->visit();
    EXPECT_FALSE(node->isDirty());
    node->clear();
    EXPECT_TRUE(node->isDirty());
    EXPECT_EQ(node->bufferCount(), 0);
    EXPECT_EQ(node->bufferCapacity(), 512u);
    glClear(GL_COLOR_BUFFER_BIT);
    __vxNumberOfDraws = 0;
    node->visit();
    EXPECT_FALSE(node->isDirty());
    EXPECT_EQ(__vxNumberOfDraws, 0u);
    EXPECT_EQ(readPixel(32, 32), kBlack);
}

}  // namespace
