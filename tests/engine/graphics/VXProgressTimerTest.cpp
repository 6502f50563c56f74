// Progress timer: defaults and lazy vertex lists, the radial and bar vertex tables
// (forward and reversed), clamping, rotated sheet frames, colour, and pixels drawn.

// STD
#include <cmath>
#include <limits>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXProgressTimer.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "tests/engine/graphics/SpriteTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using sprite_test::SpriteGLTest;
using sprite_test::stripesTexture;

// Opaque white and black; the pixel tests expect kBlack wherever the timer leaves the window
// untouched.
constexpr _vxColor4B kWhite{255, 255, 255, 255};
constexpr _vxColor4B kBlack{0, 0, 0, 255};

// Builds on SpriteGLTest's GL set-up, which also supplies readPixel, and adds a factory for timers
// over a single-colour sprite.
class VXProgressTimerTest : public SpriteGLTest {
protected:
    /// A timer over a white size × size sprite.
    VXProgressTimer* whiteTimer(uint32_t size = 16) {
        // A single white stripe of size × size, so the sprite's and the timer's content size is
        // size × size (16 × 16 in the first test).
        return VXProgressTimer::progressWithSprite(VXSprite::spriteWithTexture(stripesTexture({kWhite}, size, size)));
    }
};

/// The vertex list as alpha points: positions divided by the sprite's size.
std::vector<CGPoint> alphaPoints(const VXProgressTimer* timer) {
    std::vector<CGPoint> points;
    const CGSize size = timer->sprite()->contentSize();
    // Reads exactly vertexDataCount entries, so a list that was never built gives an empty vector.
    for (int32_t i = 0; i < timer->vertexDataCount(); ++i) {
        const _vxVertex2F v = timer->vertexData()[i].vertices;
        // Dividing by the content size maps the sprite's local frame to 0…1: on a 16-point sprite,
        // x 8 becomes 0.5.
        points.push_back(CGPointMake(v.x / size.width, v.y / size.height));
    }
    return points;
}

void expectPoints(const std::vector<CGPoint>& actual, const std::vector<CGPoint>& expected, const char* name) {
    // ASSERT rather than EXPECT, so a list of the wrong length stops here before the loop reads
    // past its end.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Each axis may differ by up to 1e-5, which absorbs float rounding in the tangent-derived
        // hit points.
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5) << name << " vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5) << name << " vertex " << i;
    }
}

// Covers the defaults and which setters build or drop the vertex list. Nothing is built until a
// setter actually changes a value.
TEST_F(VXProgressTimerTest, StartsRadialEmptyAndBuildsNothingUntilAChange) {
    VXProgressTimer* timer = whiteTimer(16);
    EXPECT_EQ(timer->type(), VXProgressTimerType::Radial);
    EXPECT_EQ(timer->percentage(), 0);
    EXPECT_FALSE(timer->reverseDirection());
    EXPECT_EQ(timer->midpoint(), CGPointMake(0.5, 0.5));
    EXPECT_EQ(timer->barChangeRate(), CGPointMake(1, 1));
    EXPECT_EQ(timer->anchorPoint(), CGPointMake(0.5, 0.5));
    EXPECT_EQ(timer->contentSize(), CGSizeMake(16, 16));
    EXPECT_EQ(timer->shaderProgram(), VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor));
    // No list exists before the first change.
    EXPECT_EQ(timer->vertexData(), nullptr);

    timer->setPercentage(0);  // no change: still nothing
    EXPECT_EQ(timer->vertexDataCount(), 0);
    timer->setType(VXProgressTimerType::Bar);  // a type change builds
    // A bar at 0 % is still a four-vertex quad.
    EXPECT_EQ(timer->vertexDataCount(), 4);
    timer->setReverseDirection(true);  // dropped until the next percentage change
    EXPECT_EQ(timer->vertexDataCount(), 0);
    timer->setPercentage(40);
    // A reversed bar at 40 % is two strips, so eight vertices, as in the barReversed40 row.
    EXPECT_EQ(timer->vertexDataCount(), 8);
    // Replacing the sprite drops the list and takes on the new sprite's 8 × 4 content size.
    timer->setSprite(VXSprite::spriteWithTexture(stripesTexture({kWhite}, 8, 4)));
    EXPECT_EQ(timer->vertexDataCount(), 0);
    EXPECT_EQ(timer->contentSize(), CGSizeMake(8, 4));
}

TEST_F(VXProgressTimerTest, WithoutASpriteNothingIsBuiltOrDrawn) {
    // Every call below must cope with the null sprite: no list, zeroed conversions and no draw.
    VXProgressTimer* timer = VXProgressTimer::progressWithSprite(nullptr);
    timer->setPercentage(50);
    timer->setType(VXProgressTimerType::Bar);
    EXPECT_EQ(timer->vertexDataCount(), 0);
    EXPECT_EQ(timer->textureCoordFromAlphaPoint(CGPointMake(1, 1)).u, 0);
    EXPECT_EQ(timer->vertexFromAlphaPoint(CGPointMake(1, 1)).x, 0);
    // __vxNumberOfDraws is a global counter; resetting it means only this visit is counted.
    __vxNumberOfDraws = 0;
    timer->visit();
    EXPECT_EQ(__vxNumberOfDraws, 0u);
}

// One row of the vertex table: the timer's settings and the expected vertex list as alpha points,
// in list order.
struct VertexCase {
    const char* name;
    VXProgressTimerType type;
    bool reversed;
    CGPoint midpoint, rate;
    float percentage;
    std::vector<CGPoint> vertices;  // alpha points
};

using case_name::PrintTo;

// Combines the GL fixture with a VertexCase parameter.
class ProgressTimerVertices : public VXProgressTimerTest, public ::testing::WithParamInterface<VertexCase> {};

TEST_P(ProgressTimerVertices, FollowsTheSweepOrTheBar) {
    const VertexCase& c = GetParam();
    VXProgressTimer* timer = whiteTimer(16);
    // The settings come before the percentage on purpose. A direction change drops the list until
    // the next percentage change (see the first test), so the final setPercentage builds the list
    // with all of them applied.
    timer->setType(c.type);
    timer->setReverseDirection(c.reversed);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percentage);
    expectPoints(alphaPoints(timer), c.vertices, c.name);
}

// kMid is the fan's centre in most rows; kTopMid, twelve o'clock, is where every radial sweep
// starts.
constexpr CGPoint kMid{0.5, 0.5};
constexpr CGPoint kTopMid{0.5, 1};

// Worked rows: radial25 is 90° clockwise, so it passes the top-right corner and hits the right
// edge at half height. radial12.5 is 45° and ends exactly on that corner, so it has no separate
// hit vertex. barReversed40 shows 100 − 40 = 60 %, split into two outer bands of 30 %.
// barFromCentreBothAxes grows 50 % around the centre on both axes, giving 0.25…0.75.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressTimerVertices,
    ::testing::Values(
        // Radial: midpoint, top-middle, the corners passed clockwise, the hit.
        VertexCase{"radial25", VXProgressTimerType::Radial, false, kMid, {1, 1}, 25,
                   {kMid, kTopMid, {1, 1}, {1, 0.5}}},
        VertexCase{"radial50", VXProgressTimerType::Radial, false, kMid, {1, 1}, 50,
                   {kMid, kTopMid, {1, 1}, {1, 0}, {0.5, 0}}},
        VertexCase{"radial75", VXProgressTimerType::Radial, false, kMid, {1, 1}, 75,
                   {kMid, kTopMid, {1, 1}, {1, 0}, {0, 0}, {0, 0.5}}},
        VertexCase{"radial100", VXProgressTimerType::Radial, false, kMid, {1, 1}, 100,
                   {kMid, kTopMid, {1, 1}, {1, 0}, {0, 0}, {0, 1}, kTopMid}},
        VertexCase{"radial12.5", VXProgressTimerType::Radial, false, kMid, {1, 1}, 12.5f,
                   {kMid, kTopMid, {1, 1}}},
        // Reversed: counter-clockwise from twelve o'clock.
        VertexCase{"radialReversed25", VXProgressTimerType::Radial, true, kMid, {1, 1}, 25,
                   {kMid, kTopMid, {0, 1}, {0, 0.5}}},
        // A midpoint on the top edge has no sweep: an empty fan, not an unset corner count.
        VertexCase{"radialDegenerateMidpoint", VXProgressTimerType::Radial, false, {0.5, 1}, {1, 1}, 30,
                   {{0.5, 1}, kTopMid, kTopMid}},
        // Bar: top-left, bottom-left, top-right, bottom-right.
        VertexCase{"barHalfFromLeft", VXProgressTimerType::Bar, false, {0, 0.5}, {1, 0}, 50,
                   {{0, 1}, {0, 0}, {0.5, 1}, {0.5, 0}}},
        VertexCase{"barEmptyFromLeft", VXProgressTimerType::Bar, false, {0, 0.5}, {1, 0}, 0.001f,
                   {{0, 1}, {0, 0}, {0.00001, 1}, {0.00001, 0}}},
        VertexCase{"barQuarterUpwards", VXProgressTimerType::Bar, false, {0.5, 0}, {0, 1}, 25,
                   {{0, 0.25}, {0, 0}, {1, 0.25}, {1, 0}}},
        VertexCase{"barFromCentreBothAxes", VXProgressTimerType::Bar, false, kMid, {1, 1}, 50,
                   {{0.25, 0.75}, {0.25, 0.25}, {0.75, 0.75}, {0.75, 0.25}}},
        // Reversed bar: the two outer bands, 30 % wide each.
        VertexCase{"barReversed40", VXProgressTimerType::Bar, true, kMid, {1, 0}, 40,
                   {{0, 1}, {0, 0}, {0.3, 1}, {0.3, 0}, {0.7, 1}, {0.7, 0}, {1, 1}, {1, 0}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "radial12.5" becomes
        // "radial12_5".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name;
    });

TEST_F(VXProgressTimerTest, RadialSweepReusesItsListWhileTheCornerCountStays) {
    VXProgressTimer* timer = whiteTimer(16);
    // 72° and 108° clockwise from twelve o'clock both end on the right edge.
    timer->setPercentage(20);
    // Kept only for a pointer comparison: an equal pointer after the next change shows that the
    // list was rewritten in place.
    const _vxV2F_C4B_T2F* list = timer->vertexData();
    ASSERT_EQ(timer->vertexDataCount(), 4);
    timer->setPercentage(30);
    EXPECT_EQ(timer->vertexData(), list);
    EXPECT_EQ(timer->vertexDataCount(), 4);
    // 60 % is 216°, past the bottom-right corner at 135°. It lands on the bottom edge 36° beyond
    // six o'clock.
    timer->setPercentage(60);  // past the bottom-right corner
    EXPECT_EQ(timer->vertexDataCount(), 5);
    // The hit lies 0.5 below the centre, so its x is 0.5 − 0.5·tan 36° ≈ 0.137.
    expectPoints(alphaPoints(timer), {kMid, kTopMid, {1, 1}, {1, 0}, {0.5 - 0.5 * std::tan(0.2 * M_PI), 0}}, "60");
}

TEST_F(VXProgressTimerTest, PercentageAndMidpointAreClampedAndNaNIsRefused) {
    VXProgressTimer* timer = whiteTimer();
    // Row order matters. The NaN row follows the 42 row, so a refusal shows as 42 being kept.
    // Infinity clamps to 100 as 150 does, and −5 clamps to 0.
    const struct { float set, stored; } cases[] = {
        {150, 100}, {-5, 0}, {42, 42}, {std::numeric_limits<float>::quiet_NaN(), 42},
        {std::numeric_limits<float>::infinity(), 100}};
    for (const auto& c : cases) {
        timer->setPercentage(c.set);
        EXPECT_EQ(timer->percentage(), c.stored) << c.set;
        // Whatever value is stored, no vertex may hold a NaN coordinate.
        for (int32_t i = 0; i < timer->vertexDataCount(); ++i) EXPECT_FALSE(std::isnan(timer->vertexData()[i].vertices.x));
    }
    // Each component is clamped to 0…1 on its own: (1.5, −1) becomes (1, 0).
    timer->setMidpoint(CGPointMake(1.5, -1));
    EXPECT_EQ(timer->midpoint(), CGPointMake(1, 0));
}

TEST_F(VXProgressTimerTest, CornersRunClockwiseOrCounterClockwise) {
    VXProgressTimer* timer = whiteTimer();
    // The forward corners run clockwise from the top-right. The reversed ones mirror x and run
    // counter-clockwise from the top-left.
    const CGPoint forwards[] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    const CGPoint reversed[] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    // int(i) makes a failure print a number rather than an int8_t character.
    for (int8_t i = 0; i < 4; ++i) EXPECT_EQ(timer->boundaryTexCoord(i), forwards[i]) << int(i);
    timer->setReverseDirection(true);
    for (int8_t i = 0; i < 4; ++i) EXPECT_EQ(timer->boundaryTexCoord(i), reversed[i]) << int(i);
    // Any index outside 0…3, below or above, gives CGPointZero.
    for (int8_t outside : {int8_t(-1), int8_t(4), int8_t(100)}) EXPECT_EQ(timer->boundaryTexCoord(outside), CGPointZero);
}

TEST_F(VXProgressTimerTest, TextureCoordinatesFollowTheImageAlsoWhenTheFrameIsRotated) {
    VXTexture2D* texture = stripesTexture({kWhite}, 64, 64);
    // The same checks run on an upright and on a rotated sheet frame, so they cannot depend on how
    // the image is stored.
    for (bool rotated : {false, true}) {
        // A 20 × 30 image stored at (4, 8) of the sheet, turned when rotated.
        VXSpriteFrame* frame =
            VXSpriteFrame::frameWithTexture(texture, CGRectMake(4, 8, 20, 30), rotated, CGPointZero, CGSizeMake(20, 30));
        VXSprite* sprite = VXSprite::spriteWithSpriteFrame(frame);
        VXProgressTimer* timer = VXProgressTimer::progressWithSprite(sprite);
        // The sprite's own quad is the reference for where each shown corner sits in the sheet,
        // whether the frame is rotated or not.
        const _vxV3F_C4B_T2F_Quad q = sprite->quad();
        // The alpha corners land on the sprite quad's corners: the image as shown, not as stored.
        const struct { CGPoint alpha; _vxTex2F tex; const char* corner; } corners[] = {
            {{0, 0}, q.bl.texCoords, "bl"}, {{1, 0}, q.br.texCoords, "br"},
            {{0, 1}, q.tl.texCoords, "tl"}, {{1, 1}, q.tr.texCoords, "tr"}};
        for (const auto& c : corners) {
            const _vxTex2F tex = timer->textureCoordFromAlphaPoint(c.alpha);
            EXPECT_FLOAT_EQ(tex.u, c.tex.u) << rotated << ' ' << c.corner;
            EXPECT_FLOAT_EQ(tex.v, c.tex.v) << rotated << ' ' << c.corner;
        }
        // Left half of the image from the left edge: its far corners are halfway along the bottom and top.
        timer->setType(VXProgressTimerType::Bar);
        timer->setMidpoint(CGPointMake(0, 0.5));
        timer->setBarChangeRate(CGPointMake(1, 0));
        timer->setPercentage(50);
        // Vertex 3 is the bar's bottom-right, following the top-left, bottom-left, top-right,
        // bottom-right order of the vertex table.
        const _vxTex2F bottomHalf = timer->vertexData()[3].texCoords;
        EXPECT_FLOAT_EQ(bottomHalf.u, (q.bl.texCoords.u + q.br.texCoords.u) / 2) << rotated;
        EXPECT_FLOAT_EQ(bottomHalf.v, (q.bl.texCoords.v + q.br.texCoords.v) / 2) << rotated;
        // Half of the 20-point width, on the bottom edge, in node space.
        EXPECT_EQ(timer->vertexData()[3].vertices.x, 10);
        EXPECT_EQ(timer->vertexData()[3].vertices.y, 0);
    }
}

TEST_F(VXProgressTimerTest, ColourAndOpacityAreTheSpritesAndRecolourTheList) {
    VXProgressTimer* timer = whiteTimer();
    timer->setPercentage(100);
    // Colour and opacity are passed on to the sprite (its opacity is checked below), and the built
    // list is recoloured in place.
    timer->setColor({255, 0, 0});
    // With premultiplied alpha the expected red is 255 × 128 / 255 = 128, alongside an alpha of
    // 128.
    timer->setOpacity(128);
    EXPECT_EQ(timer->color(), (_vxColor3B{255, 0, 0}));
    EXPECT_EQ(timer->opacity(), 128);
    EXPECT_EQ(timer->sprite()->opacity(), 128);
    // Premultiplied texture: the opacity scales the colour too.
    for (int32_t i = 0; i < timer->vertexDataCount(); ++i)
        EXPECT_EQ(timer->vertexData()[i].colors, (_vxColor4B{128, 0, 0, 128})) << i;
}

// One row of the pixel table: the settings, the expected number of draw calls, and window columns
// that must be lit or dark at the two sampled rows.
struct PixelCase {
    const char* name;
    VXProgressTimerType type;
    bool reversed;
    CGPoint midpoint, rate;
    float percentage;
    // One draw for a single fan or strip, two for the two bands of a reversed bar.
    uint64_t draws;
    std::vector<int> litColumns, darkColumns;  // sampled at row 40 (upper half) of the window
    std::vector<int> litLowColumns;            // sampled at row 24 (lower half)
};

class ProgressTimerPixels : public VXProgressTimerTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(ProgressTimerPixels, OnlyTheRevealedPartIsDrawn) {
    const PixelCase& c = GetParam();
    // A 32 × 32 white image centred in the 64 × 64 window: x and y from 16 to 48.
    VXProgressTimer* timer = whiteTimer(32);
    // Centred on (32, 32) through the default 0.5 anchor.
    timer->setPosition(CGPointMake(32, 32));
    timer->setType(c.type);
    timer->setReverseDirection(c.reversed);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percentage);
    // Counts only the draw calls of this visit.
    __vxNumberOfDraws = 0;
    timer->visit();
    EXPECT_EQ(__vxNumberOfDraws, c.draws);
    for (int x : c.litColumns) EXPECT_EQ(readPixel(x, 40), kWhite) << c.name << " x " << x;
    for (int x : c.darkColumns) EXPECT_EQ(readPixel(x, 40), kBlack) << c.name << " x " << x;
    for (int x : c.litLowColumns) EXPECT_EQ(readPixel(x, 24), kWhite) << c.name << " low x " << x;
    // x 8 lies left of the image's left edge at 16 in every row.
    EXPECT_EQ(readPixel(8, 32), kBlack) << "outside the image";
}

// In barReversed40, 30 % of the 32-point width is 9.6, so columns 27, 32 and 37 fall in the hidden
// gap between the bands. In radial25, the upper row is lit only right of the centre column 32.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressTimerPixels,
    ::testing::Values(
        // Radial 25 %: only the top-right quarter.
        PixelCase{"radial25", VXProgressTimerType::Radial, false, kMid, {1, 1}, 25, 1, {34, 46}, {18, 30}, {}},
        // Bar from the left at 50 %: x 16 … 32 at full height.
        PixelCase{"barHalf", VXProgressTimerType::Bar, false, {0, 0.5}, {1, 0}, 50, 1, {18, 30}, {34, 46}, {18, 30}},
        // Reversed bar at 40 %: the bands x 16 … 25.6 and 38.4 … 48, two strips.
        PixelCase{"barReversed40", VXProgressTimerType::Bar, true, kMid, {1, 0}, 40, 2, {18, 24, 40, 46}, {27, 32, 37},
                  {18, 46}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
