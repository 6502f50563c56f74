// Parallax node: the example of a child following half the node's movement, children added
// only with a ratio, records kept and dropped with their children, the absolute position
// over ancestors, and no re-placement while the node stands still.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/extras/CGPointObject.h"
#include "engine/extras/VXParallaxNode.h"

namespace {

uint64_t recordCount(const VXParallaxNode* node) { return node->parallaxArray()->count; }

TEST(VXParallaxNodeTest, AChildAtHalfRatioMovesHalfAsFarAsTheNode) {
    VXParallaxNode* parallax = VXParallaxNode::node();
    VXNode* child = VXNode::node();
    child->setTag(7);
    parallax->addChild(child, 1, CGPointMake(0.5, 0.5), CGPointMake(10, 20));
    EXPECT_EQ(child->position(), CGPointMake(10, 20));
    EXPECT_EQ(child->tag(), 7);
    EXPECT_EQ(child->zOrder(), 1);
    ASSERT_EQ(recordCount(parallax), 1u);
    const auto* record = static_cast<CGPointObject*>(parallax->parallaxArray()->slots[0]);
    EXPECT_EQ(record->child(), child);
    EXPECT_EQ(record->ratio(), CGPointMake(0.5, 0.5));
    EXPECT_EQ(record->offset(), CGPointMake(10, 20));

    parallax->setPosition(CGPointMake(100, 0));
    parallax->visit();
    EXPECT_EQ(child->position(), CGPointMake(-40, 20));
    // On screen: 50 points for the node's 100.
    EXPECT_EQ(child->convertToWorldSpace(CGPointZero), CGPointMake(60, 20));
}

TEST(VXParallaxNodeTest, ChildrenComeOnlyWithARatioAndLeaveWithTheirRecords) {
    VXParallaxNode* parallax = VXParallaxNode::node();
    parallax->addChild(VXNode::node(), 0, 3);
    parallax->addChild(VXNode::node());
    EXPECT_EQ(parallax->childrenCount(), 0u);
    EXPECT_EQ(recordCount(parallax), 0u);

    VXNode* a = VXNode::node();
    VXNode* b = VXNode::node();
    parallax->addChild(a, 0, CGPointMake(1, 1), CGPointZero);
    parallax->addChild(b, 0, CGPointMake(0, 0), CGPointZero);
    parallax->addChild(a, 0, CGPointMake(2, 2), CGPointZero);  // already a child: refused, no record
    EXPECT_EQ(recordCount(parallax), 2u);

    parallax->removeChild(a, true);
    ASSERT_EQ(recordCount(parallax), 1u);
    EXPECT_EQ(static_cast<CGPointObject*>(parallax->parallaxArray()->slots[0])->child(), b);

    // A child without a record (added past the override) is still removed.
    VXNode* stray = VXNode::node();
    parallax->VXNode::addChild(stray, 0, 0);
    parallax->removeChild(stray, true);
    EXPECT_EQ(parallax->childrenCount(), 1u);

    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parallax->childrenCount(), 0u);
    EXPECT_EQ(recordCount(parallax), 0u);
}

TEST(VXParallaxNodeTest, PlacesChildrenByTheAbsolutePositionOnlyWhenItChanges) {
    VXNode* grandparent = VXNode::node();
    VXNode* parent = VXNode::node();
    VXParallaxNode* parallax = VXParallaxNode::node();
    grandparent->addChild(parent);
    parent->addChild(parallax);
    grandparent->setPosition(CGPointMake(30, 0));
    grandparent->setScale(2);  // not applied
    parent->setPosition(CGPointMake(0, 40));
    parallax->setPosition(CGPointMake(10, 10));
    EXPECT_EQ(parallax->absolutePosition_(), CGPointMake(40, 50));

    VXNode* still = VXNode::node();
    parallax->addChild(still, 0, CGPointMake(0, 0), CGPointMake(5, 5));
    parallax->visit();
    EXPECT_EQ(still->position(), CGPointMake(-35, -45));  // P·0 + offset, in the node's space

    still->setPosition(CGPointMake(1, 1));
    parallax->visit();  // P unchanged: left alone
    EXPECT_EQ(still->position(), CGPointMake(1, 1));
    parent->setPosition(CGPointMake(0, 0));
    parallax->visit();
    EXPECT_EQ(still->position(), CGPointMake(-35, -5));
}

TEST(VXParallaxNodeTest, TheRecordArrayCanBeReplaced) {
    VXParallaxNode* parallax = VXParallaxNode::node();
    parallax->addChild(VXNode::node(), 0, CGPointMake(1, 1), CGPointZero);
    vxArrayPtr replacement(objArrayNew(2));
    objArrayAppend(replacement.get(), CGPointObject::pointWithCGPoint(CGPointZero, CGPointZero));
    vxArray* raw = replacement.get();
    parallax->setParallaxArray(std::move(replacement));
    EXPECT_EQ(parallax->parallaxArray(), raw);
    EXPECT_EQ(recordCount(parallax), 1u);
    parallax->setPosition(CGPointMake(3, 3));
    parallax->visit();  // the record without a child is passed over
}

}  // namespace
