// The point array: clamped reads, edits checked against the count, reverses and copies.

// STD
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXPointArray.h"
#include "engine/base/VXException.h"

namespace {

// The capacity is set to the number of points, then each point is appended in order.
VXPointArray* arrayOf(const std::vector<CGPoint>& points) {
    VXPointArray* array = VXPointArray::arrayWithCapacity(points.size());
    for (CGPoint p : points) array->addControlPoint(p);
    return array;
}

// Indices below 0 read the first point, and indices at or past the count read the last. This
// includes INT64_MIN and INT64_MAX, so the clamping must not overflow.
TEST(VXPointArray, ReadsAreClampedIntoTheArray) {
    VXPointArray* array = arrayOf({{1, 1}, {2, 2}, {3, 3}});
    struct Read { int64_t index; CGPoint point; };
    for (const Read& r : {Read{-1, {1, 1}}, {INT64_MIN, {1, 1}}, {0, {1, 1}}, {1, {2, 2}}, {2, {3, 3}},
                          {3, {3, 3}}, {8, {3, 3}}, {INT64_MAX, {3, 3}}}) {
        EXPECT_TRUE(array->getControlPointAtIndex(r.index) == r.point) << "index " << r.index;
    }
    // An empty array has nothing to clamp to.
    EXPECT_TRUE(VXPointArray::arrayWithCapacity(4)->getControlPointAtIndex(0) == CGPointZero);
}

// Trace: {1,1},{2,2} → insert at 0 → {0,0},{1,1},{2,2} → insert at 3, equal to the count, appends
// {9,9} → replace 1 with {5,5} → remove index 2 drops {2,2}. Then insertion past the count and
// replace/remove at the count throw, as does removal from an empty array, and the failed calls
// leave the count at 3.
TEST(VXPointArray, EditsInsideTheArrayAndRefusesIndicesBeyondIt) {
    VXPointArray* array = arrayOf({{1, 1}, {2, 2}});
    array->insertControlPoint({0, 0}, 0);
    array->insertControlPoint({9, 9}, 3);
    array->replaceControlPoint({5, 5}, 1);
    array->removeControlPointAtIndex(2);
    EXPECT_EQ(array->controlPoints(), (std::vector<CGPoint>{{0, 0}, {5, 5}, {9, 9}}));

    EXPECT_THROW(array->insertControlPoint({0, 0}, 4), VXException);
    EXPECT_THROW(array->replaceControlPoint({0, 0}, 3), VXException);
    EXPECT_THROW(array->removeControlPointAtIndex(3), VXException);
    EXPECT_THROW(VXPointArray::arrayWithCapacity(1)->removeControlPointAtIndex(0), VXException);
    EXPECT_EQ(array->count(), 3u);
}

// The lengths 0, 1, 2 and 5 cover empty, single, even and odd. reverse must return a new array and
// leave the source alone, while reverseInline changes the source itself.
TEST(VXPointArray, ReversesIntoANewArrayOrInPlace) {
    for (const std::vector<CGPoint>& points :
         {std::vector<CGPoint>{}, {{1, 0}}, {{1, 0}, {2, 0}}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}}) {
        const std::vector<CGPoint> reversed(points.rbegin(), points.rend());
        VXPointArray* array = arrayOf(points);
        VXPointArray* other = array->reverse();
        EXPECT_NE(other, array);
        EXPECT_EQ(other->controlPoints(), reversed);
        EXPECT_EQ(array->controlPoints(), points);
        array->reverseInline();
        EXPECT_EQ(array->controlPoints(), reversed);
    }
}

// Appending to the copy leaves the original's count at 2, so the two do not share storage.
TEST(VXPointArray, CopyHoldsItsOwnPoints) {
    VXPointArray* array = arrayOf({{1, 2}, {3, 4}});
    VXPointArray* copy = array->copy();
    EXPECT_EQ(copy->controlPoints(), array->controlPoints());
    copy->addControlPoint({5, 6});
    EXPECT_EQ(array->count(), 2u);
}

}  // namespace
