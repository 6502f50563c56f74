// Spline actions: (spline, node start, t) → the node's position; reverses, copies sharing
// their points, stacking with other moves, and arrays with no or one point.

// STD
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXCatmullRomTo.h"
#include "engine/actions/VXMoveBy.h"
#include "tests/engine/actions/NodeFixture.h"
#include "tests/support/CaseName.h"

namespace {

// Adds the points in order into an array sized for them; an empty vector yields an empty array,
// which several cases rely on.
VXPointArray* arrayOf(const std::vector<CGPoint>& points) {
    VXPointArray* array = VXPointArray::arrayWithCapacity(points.size());
    for (CGPoint p : points) array->addControlPoint(p);
    return array;
}

// Right 100 then up 100: two segments meeting at (100, 0).
const std::vector<CGPoint> kCorner = {{0, 0}, {100, 0}, {100, 100}};

struct SplineCase {
    const char* name;
    // A factory rather than an action, so every run of the case builds its own action.
    std::function<VXCardinalSplineTo*()> make;
    // Set on the node before starting; the To cases with points put the node on the curve itself,
    // as their t = 0 positions show, while the By cases add it to every point.
    CGPoint start;
    std::vector<std::pair<double, CGPoint>> positions;  // (t, position)
};

using case_name::PrintTo;

class Spline : public ::testing::TestWithParam<SplineCase> {};

TEST_P(Spline, MovesTheNodeAlongTheCurve) {
    const SplineCase& c = GetParam();
    Ref<VXNode> node = VXNode::node();
    node->setPosition(c.start);
    VXCardinalSplineTo* spline = c.make();
    spline->startWithTarget(node);
    for (const auto& [t, expected] : c.positions) {
        spline->update(t);
        const CGPoint p = node->position();
        // Checked separately so a NaN or infinity is reported as such.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "t = " << t;
        EXPECT_NEAR(p.x, expected.x, 1e-9) << "t = " << t;
        EXPECT_NEAR(p.y, expected.y, 1e-9) << "t = " << t;
    }
}

const SplineCase kSplines[] = {
    // Through every point at its share of the time, bowing out between them.
    {"CatmullRomToThroughTheCorner", [] { return VXCatmullRomTo::actionWithDuration(1, arrayOf(kCorner)); }, {7, 7},
     {{0, {0, 0}}, {0.25, {50, -3.125}}, {0.5, {100, 0}}, {0.75, {103.125, 50}}, {1, {100, 100}}}},
    {"CatmullRomByFromTheNode", [] { return VXCatmullRomBy::actionWithDuration(1, arrayOf(kCorner)); }, {10, 20},
     {{0, {10, 20}}, {0.25, {60, 16.875}}, {0.5, {110, 20}}, {1, {110, 120}}}},
    // Tension 1: no tangents, each segment blends its two ends by 3u² − 2u³.
    {"TensionOneBlends", [] { return VXCardinalSplineTo::actionWithDuration(1, arrayOf({{0, 0}, {100, 0}}), 1); },
     {0, 0}, {{0.25, {15.625, 0}}, {0.5, {50, 0}}, {0.75, {84.375, 0}}, {1, {100, 0}}}},
    {"CardinalByEndsOnTheLastOffset",
     [] { return VXCardinalSplineBy::actionWithDuration(1, arrayOf({{0, 0}, {50, 0}}), 0.2); }, {10, 10},
     {{0, {10, 10}}, {1, {60, 10}}}},
    // An empty array leaves the node alone.
    {"EmptyTo", [] { return VXCardinalSplineTo::actionWithDuration(1, arrayOf({}), 0.5); }, {3, 4},
     {{0, {3, 4}}, {0.5, {3, 4}}, {1, {3, 4}}}},
    {"EmptyBy", [] { return VXCatmullRomBy::actionWithDuration(1, arrayOf({})); }, {3, 4}, {{0.5, {3, 4}}, {1, {3, 4}}}},
    {"NoArray", [] { return VXCatmullRomTo::actionWithDuration(1, nullptr); }, {3, 4}, {{0.5, {3, 4}}, {1, {3, 4}}}},
    // A single point places the node on it.
    {"OnePointTo", [] { return VXCatmullRomTo::actionWithDuration(1, arrayOf({{40, 50}})); }, {3, 4},
     {{0, {40, 50}}, {0.5, {40, 50}}, {1, {40, 50}}}},
    {"OnePointBy", [] { return VXCardinalSplineBy::actionWithDuration(1, arrayOf({{40, 50}}), 0); }, {3, 4},
     {{0, {43, 54}}, {0.5, {43, 54}}, {1, {43, 54}}}},
};

// GoogleTest accepts only letters, digits and underscores in these names, so each case name must
// keep to them.
INSTANTIATE_TEST_SUITE_P(Splines, Spline, ::testing::ValuesIn(kSplines),
                         [](const auto& info) { return std::string(info.param.name); });

/// Runs action on node over one second in four frames.
void runOneSecond(const NodeStage& stage, VXAction* action, VXNode* node) {
    stage.run(action, node);
    // The deltas add up to one second, the action's duration.
    stage.step({0, 0.25, 0.25, 0.25, 0.25});
    // An ASSERT here only returns from this helper, so the caller still goes on to its own checks.
    ASSERT_EQ(stage.manager->numberOfRunningActionsInTarget(node), 0u);
}

TEST(VXCardinalSplineBy, ReverseRetracesThePathBack) {
    NodeStage stage;
    VXNode* node = stage.node();
    node->setPosition({10, 10});
    VXCatmullRomBy* forwards = VXCatmullRomBy::actionWithDuration(1, arrayOf({{0, 0}, {50, 0}}));
    // Reversing a By keeps its class; its points, as the table test below shows, are the originals
    // in reverse order less the last one.
    VXCardinalSplineTo* backwards = forwards->reverse();
    EXPECT_STREQ(backwards->className(), "VXCatmullRomBy");
    EXPECT_EQ(backwards->points()->controlPoints(), (std::vector<CGPoint>{{0, 0}, {-50, 0}}));
    runOneSecond(stage, forwards, node);
    EXPECT_NEAR(node->position().x, 60, 1e-9);
    // The backwards run starts from x = 60, where the forward run left the node, and takes it back
    // to 10.
    runOneSecond(stage, backwards, node);
    EXPECT_NEAR(node->position().x, 10, 1e-9);
    EXPECT_NEAR(node->position().y, 10, 1e-9);
}

// Started where the forward run ended, the reverse passes at t where the forward did at 1 − t,
// also when the first point lies away from the origin (the forward run starts off the node).
TEST(VXCardinalSplineBy, ReverseRetracesEveryPathFromWhereItEnded) {
    // Paths of 3, 2, 4 and 1 points, so the traced size alone tells them apart; the second and
    // third start away from the origin.
    const std::vector<std::vector<CGPoint>> paths = {
        {{0, 0}, {10, 0}, {10, 10}}, {{10, 0}, {20, 0}}, {{30, -20}, {60, 40}, {0, 90}, {-15, 5}}, {{5, 5}}};
    for (const std::vector<CGPoint>& points : paths) {
        SCOPED_TRACE(points.size());
        const CGPoint start = {7, 3};
        Ref<VXNode> node = VXNode::node();
        VXCardinalSplineTo* forwards = VXCardinalSplineBy::actionWithDuration(1, arrayOf(points), 0.2);
        const double ts[] = {0, 0.2, 0.5, 0.7, 1};
        std::vector<CGPoint> trace;
        node->setPosition(start);
        forwards->startWithTarget(node);
        for (double t : ts) {
            forwards->update(t);
            trace.push_back(node->position());
        }
        VXCardinalSplineTo* backwards = forwards->reverse();
        // Started without resetting the node, so the reverse begins from the forward run's end
        // point.
        backwards->startWithTarget(node);
        for (size_t i = 0; i < std::size(ts); ++i) {
            // Index i pairs 1 − ts[i] with the forward trace taken at ts[i].
            backwards->update(1 - ts[i]);
            EXPECT_NEAR(node->position().x, trace[i].x, 1e-9) << "t = " << 1 - ts[i];
            EXPECT_NEAR(node->position().y, trace[i].y, 1e-9) << "t = " << 1 - ts[i];
        }
    }
}

TEST(VXCardinalSplineBy, ReversePointsTable) {
    struct Case { std::vector<CGPoint> points, reversed; };
    // Reverse the order, then subtract the last point, so in each non-empty case the first
    // reversed point is (0, 0): {(10, 0), (20, 0)} becomes (20, 0) − (20, 0), (10, 0) − (20, 0) =
    // (0, 0), (−10, 0). An empty array stays empty.
    for (const Case& c : {Case{{}, {}},
                          {{{5, 5}}, {{0, 0}}},
                          {{{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {0, -10}, {-10, -10}}},
                          {{{10, 0}, {20, 0}}, {{0, 0}, {-10, 0}}}}) {
        VXCardinalSplineTo* reverse = VXCardinalSplineBy::actionWithDuration(1, arrayOf(c.points), 0.5)->reverse();
        EXPECT_EQ(reverse->points()->controlPoints(), c.reversed);
    }
}

TEST(VXCardinalSplineTo, ReverseRunsThroughThePointsBackwards) {
    VXPointArray* points = arrayOf(kCorner);
    VXCardinalSplineTo* reverse = VXCardinalSplineTo::actionWithDuration(2, points, 0.3)->reverse();
    EXPECT_STREQ(reverse->className(), "VXCardinalSplineTo");
    EXPECT_EQ(reverse->duration(), 2);
    EXPECT_EQ(reverse->tension(), 0.3);
    EXPECT_EQ(reverse->points()->controlPoints(), (std::vector<CGPoint>{{100, 100}, {100, 0}, {0, 0}}));
    // The reverse builds its own array, leaving the one passed in unchanged.
    EXPECT_EQ(points->controlPoints(), kCorner);
    EXPECT_STREQ(VXCatmullRomTo::actionWithDuration(1, points)->reverse()->className(), "VXCatmullRomTo");
}

TEST(VXCardinalSplineTo, CopiesKeepClassAndTensionAndShareThePoints) {
    VXPointArray* points = arrayOf(kCorner);
    const std::vector<VXCardinalSplineTo*> splines = {
        VXCardinalSplineTo::actionWithDuration(2, points, 0.1), VXCardinalSplineBy::actionWithDuration(2, points, 0.1),
        VXCatmullRomTo::actionWithDuration(2, points), VXCatmullRomBy::actionWithDuration(2, points)};
    for (VXCardinalSplineTo* spline : splines) {
        VXCardinalSplineTo* copy = spline->copy();
        EXPECT_STREQ(copy->className(), spline->className());
        // Pointer equality: the copy holds the same array, not a copy of it.
        EXPECT_EQ(copy->points(), points);
        EXPECT_EQ(copy->tension(), spline->tension());
        EXPECT_EQ(copy->duration(), 2);
    }
    // The CatmullRom forms fix the tension at 0.5.
    EXPECT_EQ(splines[2]->tension(), 0.5);
}

TEST(VXCardinalSplineTo, AMoveMadeMeanwhileStaysAsAnOffset) {
    NodeStage stage;
    VXNode* node = stage.node();
    stage.run(VXCatmullRomTo::actionWithDuration(1, arrayOf(kCorner)), node);
    stage.step({0, 0.5});
    EXPECT_NEAR(node->position().x, 100, 1e-9);
    // At t = 0.5 the node sits at (100, 0); lifting it 20 here carries through to the end, (100,
    // 100) + (0, 20).
    node->setPosition({node->position().x, node->position().y + 20});
    stage.step({0.5});
    EXPECT_NEAR(node->position().x, 100, 1e-9);
    EXPECT_NEAR(node->position().y, 120, 1e-9);
}

TEST(VXCardinalSplineTo, StacksWithAMoveRunningBesideIt) {
    NodeStage stage;
    VXNode* node = stage.node();
    stage.run(VXCatmullRomTo::actionWithDuration(1, arrayOf(kCorner)), node);
    // Both actions run on the node at once and their changes add, giving (100, 100) + (0, 20).
    stage.run(VXMoveBy::actionWithDuration(1, {0, 20}), node);
    stage.step({0, 0.25, 0.25, 0.25, 0.25});
    EXPECT_NEAR(node->position().x, 100, 1e-9);
    EXPECT_NEAR(node->position().y, 120, 1e-9);
}

TEST(VXCardinalSplineTo, ReadsTheSharedArrayAtEveryUpdate) {
    VXPointArray* points = arrayOf(kCorner);
    Ref<VXNode> node = VXNode::node();
    VXCatmullRomTo* spline = VXCatmullRomTo::actionWithDuration(1, points);
    spline->startWithTarget(node);
    // Index 2 is the last point, changed after the start and before the update, so update(1)
    // already ends at y = 300.
    points->replaceControlPoint({0, 300}, 2);
    spline->update(1);
    EXPECT_NEAR(node->position().y, 300, 1e-9);
    // Points removed after the start: the reads stay inside what is left.
    points->removeControlPointAtIndex(2);
    points->removeControlPointAtIndex(1);
    // Only (0, 0) is left, so any t reads it.
    spline->update(0.9);
    EXPECT_NEAR(node->position().x, 0, 1e-9);
    EXPECT_NEAR(node->position().y, 0, 1e-9);
}

}  // namespace
