// Motion streak: sizes from the fade and minimum segment, refused fades, the head that does
// not move the node, which heads are recorded, fading and compaction, colours, texture
// coordinates, the strip geometry of the polyline helpers, and the ribbon drawn.

// STD
#include <cmath>
#include <limits>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/extras/VXMotionStreak.h"
#include "engine/extras/vxVertex.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXScheduler.h"
#include "tests/engine/extras/ExtrasTestSupport.h"

namespace {

using extras_test::kBlack;

// NaN serves both as a refused fade and as a head that must not be recorded.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr _vxColor3B kRed3{255, 0, 0};

class VXMotionStreakTest : public PixelGLTest {
protected:
    void TearDown() override {
        // The scheduled update and the streak hold each other until it is unscheduled.
        VXDirector::sharedDirector()->scheduler()->unscheduleAll();
        PixelGLTest::TearDown();
    }
    // A one-colour white texture leaves the streak's own colour as the only colour in the pixels.
    VXMotionStreak* streak(float fade, float minSeg = -1, float width = 10) {
        return VXMotionStreak::streakWithFade(fade, minSeg, width, kRed3, stripesTexture({{255, 255, 255, 255}}, 4, 4));
    }
    /// Moves the head and runs one update of dt seconds.
    static void moveTo(VXMotionStreak* s, CGPoint head, double dt = 0) {
        // setPosition stores the head rather than moving the node; update is what records it and
        // ages the points.
        s->setPosition(head);
        s->update(dt);
    }
    static void expectFiniteStrip(const VXMotionStreak* s) {
        // Each recorded point owns two strip vertices, one on either side of the path.
        for (uint64_t i = 0; i < 2 * s->nuPoints(); ++i)
            EXPECT_TRUE(std::isfinite(s->vertices()[i].x) && std::isfinite(s->vertices()[i].y)) << "vertex " << i;
    }
};

// The cases fit maxPoints = fade × 60 + 2 (32, 62, 122); minSeg is kept squared, and a negative
// one becomes width / 5, so width 10 gives 2² = 4.
TEST_F(VXMotionStreakTest, SizesComeFromTheFadeAndTheWidth) {
    struct Case {
        float fade, minSeg, width;
        uint64_t maxPoints;
        float minSegSquared;
    };
    for (const Case& c : {Case{0.5f, -1, 10, 32, 4}, Case{1, -1, 10, 62, 4}, Case{2, 3, 10, 122, 9}}) {
        VXMotionStreak* s = streak(c.fade, c.minSeg, c.width);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->maxPoints(), c.maxPoints) << "fade " << c.fade;
        EXPECT_FLOAT_EQ(s->minSeg(), c.minSegSquared) << "fade " << c.fade;
    }
    VXMotionStreak* s = streak(1);
    EXPECT_TRUE(s->isFastMode());
    EXPECT_EQ(s->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(s->color(), kRed3);
    EXPECT_EQ(s->nuPoints(), 0u);
}

TEST_F(VXMotionStreakTest, RefusesAFadeThatIsNotPositiveOrTooLong) {
    for (float fade : {0.f, -1.f, kNaN, kVXMotionStreakMaxFade * 2})
        EXPECT_EQ(streak(fade), nullptr) << "fade " << fade;
    // A texture file that cannot be loaded also makes the factory return null.
    EXPECT_EQ(VXMotionStreak::streakWithFade(1, -1, 10, kRed3, "no-such-streak.png"), nullptr);
}

TEST_F(VXMotionStreakTest, ThePositionIsTheHeadAndTheNodeStaysPut) {
    VXMotionStreak* s = streak(1);
    // An update before any head is set records nothing.
    s->update(0.1);
    EXPECT_EQ(s->nuPoints(), 0u);  // no head yet
    s->setPosition({20, 30});
    EXPECT_EQ(s->position(), CGPointZero);
    EXPECT_EQ(s->positionR(), CGPointMake(20, 30));
    EXPECT_EQ(s->anchorPoint(), CGPointZero);
    EXPECT_TRUE(s->ignoreAnchorPointForPosition());
    s->setOpacity(100);
    EXPECT_EQ(s->opacity(), 0);
}

// Default minimum segment of width 10 is 2; (1, 2.5) is 3.2 from (3, 0) but √7.25 ≈ 2.69 from (0,
// 0), under the √8 limit for the second-last point.
TEST_F(VXMotionStreakTest, RecordsAHeadOnlyFarEnoughFromTheLastTwoPoints) {
    VXMotionStreak* s = streak(1, -1, 10);  // minimum segment 2
    struct Step {
        CGPoint head;
        uint64_t points;
    };
    const Step steps[] = {
        {{0, 0}, 1},
        {{1.5, 0}, 1},  // within 2 of the last
        {{3, 0}, 2},
        {{1, 2.5}, 2},  // 3.2 from the last but within √8 of the second-last
        {{6, 0}, 3},
        {{6, 0}, 3},    // on the last point
        {{kNaN, 0}, 3}, // not finite
    };
    for (const Step& step : steps) {
        moveTo(s, step.head);
        EXPECT_EQ(s->nuPoints(), step.points) << step.head.x << ", " << step.head.y;
    }
    expectFiniteStrip(s);
}

// Heads (5,5), (5,5), (9,5), (5,5), (5,5): the repeats on the last point are skipped, while the
// fourth head is kept although it equals the second-last point, leaving 3.
TEST_F(VXMotionStreakTest, ARepeatedHeadIsSkippedEvenWithoutAMinimumSegment) {
    VXMotionStreak* s = streak(1, 0, 10);
    for (CGPoint head : {CGPoint{5, 5}, CGPoint{5, 5}, CGPoint{9, 5}, CGPoint{5, 5}, CGPoint{5, 5}}) moveTo(s, head);
    EXPECT_EQ(s->nuPoints(), 3u);
    expectFiniteStrip(s);
    s->setFastMode(false);
    moveTo(s, {9, 5});  // back and forth: the middle point's neighbours coincide
    EXPECT_EQ(s->nuPoints(), 4u);
    expectFiniteStrip(s);
}

TEST_F(VXMotionStreakTest, PointsFadeOverTheFadeTimeAndTheDeadAreDropped) {
    VXMotionStreak* s = streak(1, 0, 10);
    moveTo(s, {0, 0});
    // Each update subtracts dt / fade from every point's state, so the first point is at 1 − 0.25
    // − 0.25 = 0.5 after two updates.
    moveTo(s, {10, 0}, 0.25);
    moveTo(s, {20, 0}, 0.25);
    ASSERT_EQ(s->nuPoints(), 3u);
    EXPECT_FLOAT_EQ(s->pointState()[0], 0.5f);
    // Colours are four bytes per vertex and two vertices per point, so bytes 3 and 7 are point 0's
    // alphas and byte 8 × 2 + 3 is point 2's first alpha.
    EXPECT_EQ(s->colorPointer()[3], 127);  // (int)(0.5 × 255)
    EXPECT_EQ(s->colorPointer()[7], 127);
    EXPECT_EQ(s->colorPointer()[8 * 2 + 3], 255);

    // Tinting rewrites the RGB of every vertex and leaves each alpha as the fade set it.
    s->tintWithColor({0, 0, 255});
    EXPECT_EQ(s->colorPointer()[0], 0);
    EXPECT_EQ(s->colorPointer()[2], 255);
    EXPECT_EQ(s->colorPointer()[3], 127);  // alpha kept

    s->setPosition({20, 0});  // no new point: the oldest dies, the others move down
    // After 0.5 s point 0 reaches 0 and is dropped, and point 1 falls from 0.75 to 0.25, alpha
    // 0.25 × 255 = 63.75 truncated to 63.
    s->update(0.5);
    ASSERT_EQ(s->nuPoints(), 2u);
    EXPECT_EQ(s->pointVertexes()[0], CGPointMake(10, 0));
    EXPECT_EQ(s->pointVertexes()[1], CGPointMake(20, 0));
    EXPECT_FLOAT_EQ(s->pointState()[0], 0.25f);
    EXPECT_EQ(s->colorPointer()[2], 255);
    EXPECT_EQ(s->colorPointer()[3], 63);
    EXPECT_FLOAT_EQ(s->vertices()[0].x, 10);  // the strip moved with its point

    s->reset();
    EXPECT_EQ(s->nuPoints(), 0u);
}

// With four points v advances by 0.25 per point and u is 0 and 1 on the two sides.
TEST_F(VXMotionStreakTest, TextureCoordinatesRunAlongTheRibbon) {
    VXMotionStreak* s = streak(1, 0, 10);
    for (double x : {0, 10, 20, 30}) moveTo(s, {x, 0});
    for (uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s->texCoords()[2 * i].u, 0) << i;
        EXPECT_EQ(s->texCoords()[2 * i + 1].u, 1) << i;
        EXPECT_FLOAT_EQ(s->texCoords()[2 * i].v, float(i) * 0.25f) << i;
    }
}

// Below two points there is no strip to draw, so neither visit issues a draw.
TEST_F(VXMotionStreakTest, DrawsTheRibbonOnceItHasTwoPoints) {
    VXMotionStreak* s = streak(1, 0, 8);
    __vxNumberOfDraws = 0;
    s->visit();  // never positioned
    moveTo(s, {8, 32});
    s->visit();  // one point
    EXPECT_EQ(__vxNumberOfDraws, 0u);
    moveTo(s, {32, 32});
    moveTo(s, {56, 32});
    s->visit();
    EXPECT_EQ(__vxNumberOfDraws, 1u);
    EXPECT_EQ(readPixel(20, 32), (_vxColor4B{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(44, 33), (_vxColor4B{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(20, 40), kBlack);
    // With no cap, nothing is drawn 4 points past the last head at x = 56.
    EXPECT_EQ(readPixel(60, 32), kBlack);
}

// The polyline helpers.

struct StripCase {
    const char* name;
    std::vector<CGPoint> points;
    uint32_t point;      // whose strip vertices are checked
    _vxVertex2F first, second;
};

// A stroke of 4 puts each strip vertex 2 from its point; in the right-angle case both lie 2 from
// (10, 0) along the diagonal, since 1.414² × 2 = 4.
TEST(VertexLineToPolygon, PlacesTheStripAcrossThePathAtEachPoint) {
    const StripCase cases[] = {
        // The 170-degree rule points the middle the other way; the twisted quad is repaired.
        {"straight, middle", {{0, 0}, {10, 0}, {20, 0}}, 1, {10, -2}, {10, 2}},
        {"straight, first", {{0, 0}, {10, 0}, {20, 0}}, 0, {0, -2}, {0, 2}},
        {"straight, last", {{0, 0}, {10, 0}, {20, 0}}, 2, {20, -2}, {20, 2}},
        // Between 70 and 170 degrees: along the bisector, the outer corner on the first point's side.
        {"right angle", {{0, 0}, {10, 0}, {10, 10}}, 1, {11.414214f, -1.414214f}, {8.585786f, 1.414214f}},
        // Below 70 degrees: across the bisector.
        {"sharp", {{0, 0}, {10, 0}, {0, 1}}, 1, {9.900373f, -1.997517f}, {10.099627f, 1.997517f}},
    };
    for (const StripCase& c : cases) {
        std::vector<_vxVertex2F> vertices(c.points.size() * 2);
        vertexLineToPolygon(c.points.data(), 4, vertices.data(), 0, uint32_t(c.points.size()));
        EXPECT_NEAR(vertices[2 * c.point].x, c.first.x, 1e-4) << c.name;
        EXPECT_NEAR(vertices[2 * c.point].y, c.first.y, 1e-4) << c.name;
        EXPECT_NEAR(vertices[2 * c.point + 1].x, c.second.x, 1e-4) << c.name;
        EXPECT_NEAR(vertices[2 * c.point + 1].y, c.second.y, 1e-4) << c.name;
    }
}

// The paths have zero-length segments or fold back onto themselves, the cases where a direction
// would otherwise be normalised from a zero vector.
TEST(VertexLineToPolygon, DegeneratePathsGiveFiniteVerticesAndTooFewPointsNone) {
    const std::vector<std::vector<CGPoint>> paths = {
        {{0, 0}, {0, 0}},
        {{0, 0}, {5, 0}, {0, 0}},
        {{1, 1}, {1, 1}, {1, 1}},
    };
    for (const std::vector<CGPoint>& path : paths) {
        std::vector<_vxVertex2F> vertices(path.size() * 2);
        vertexLineToPolygon(path.data(), 4, vertices.data(), 0, uint32_t(path.size()));
        for (const _vxVertex2F& v : vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    const CGPoint one[] = {{3, 3}};
    _vxVertex2F untouched[2] = {{7, 7}, {7, 7}};
    // A single point gives no segment, so the output array keeps its 7s.
    vertexLineToPolygon(one, 4, untouched, 0, 1);
    EXPECT_EQ(untouched[0].x, 7);
}

// s is where AB meets the infinite line CD, as a fraction of AB: x = 5 gives 0.5, x = 20 gives 2,
// and y = x + 1 meets x = 0 at y = 1, so s = 1/4.
TEST(VertexLineIntersect, AnswersWhereASegmentMeetsALine) {
    struct Case {
        const char* name;
        float a[2], b[2], c[2], d[2];
        bool meets;
        float s;
    };
    const Case cases[] = {
        {"crossing in the middle", {0, 0}, {10, 0}, {5, -1}, {5, 1}, true, 0.5f},
        {"line beyond B", {0, 0}, {10, 0}, {20, -1}, {20, 1}, true, 2},
        {"slanted", {0, 0}, {0, 4}, {-1, 0}, {1, 2}, true, 0.25f},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, 0},
        {"A = B", {1, 1}, {1, 1}, {0, 0}, {0, 1}, false, 0},
        {"C = D", {0, 0}, {1, 0}, {2, 2}, {2, 2}, false, 0},
    };
    for (const Case& c : cases) {
        // The −7 sentinel shows that s is left unwritten whenever the answer is false.
        float s = -7;
        EXPECT_EQ(vertexLineIntersect(c.a[0], c.a[1], c.b[0], c.b[1], c.c[0], c.c[1], c.d[0], c.d[1], &s), c.meets)
            << c.name;
        EXPECT_FLOAT_EQ(s, c.meets ? c.s : -7) << c.name;
    }
}

}  // namespace
