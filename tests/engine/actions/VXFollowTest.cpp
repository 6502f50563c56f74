// Follow without a view: the director's window size is zero, so the target simply
// mirrors the followed node, clamped to the world boundary when one is set.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXFollow.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXNode.h"
#include "tests/support/CaseName.h"

namespace {

// withBoundary picks which factory builds the action; world is used only when it is true.
struct FollowCase {
    const char* name;
    bool withBoundary;
    CGRect world;
    CGPoint followed;
    CGPoint expected;
};

using case_name::PrintTo;

class Follow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(Follow, MovesTheTargetOppositeToTheFollowedNode) {
    const FollowCase& c = GetParam();
    // Every expected position assumes a zero window size, so the case stops here if a view is
    // present.
    ASSERT_EQ(VXDirector::sharedDirector()->winSize(), CGSizeZero);
    VXNode* followed = VXNode::node();
    VXNode* layer = VXNode::node();
    // Starting at (−1, −1) tells a layer the action leaves alone apart from one moved to the
    // origin.
    layer->setPosition({-1, -1});
    followed->setPosition(c.followed);
    VXFollow* follow = c.withBoundary ? VXFollow::actionWithTarget(followed, c.world) : VXFollow::actionWithTarget(followed);
    follow->startWithTarget(layer);
    follow->step(0.016);
    EXPECT_EQ(layer->position(), c.expected);
    // The followed node is not in a running scene.
    EXPECT_TRUE(follow->isDone());
}

// Without a boundary the layer takes the negated followed position. Clamped: x = −150 is held at
// −100 and y = 20 at 0 within the 100 × 100 world. A zero-size world leaves the layer at (−1, −1).
const FollowCase kFollowCases[] = {
    {"NoBoundary", false, {}, {30, -40}, {-30, 40}},
    {"InsideTheWorld", true, {{0, 0}, {100, 100}}, {50, 60}, {-50, -60}},
    {"ClampedToTheWorld", true, {{0, 0}, {100, 100}}, {150, -20}, {-100, 0}},
    {"WorldNoBiggerThanTheScreenNeverMoves", true, {{0, 0}, {0, 0}}, {150, -20}, {-1, -1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Follow, ::testing::ValuesIn(kFollowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VXFollow, CopyKeepsTheBoundaryAndTheTag) {
    VXNode* followed = VXNode::node();
    VXFollow* follow = VXFollow::actionWithTarget(followed, {{0, 0}, {100, 100}});
    follow->setTag(3);
    VXFollow* copy = follow->copy();
    EXPECT_TRUE(copy->boundarySet());
    EXPECT_EQ(copy->tag(), 3);
    // Follow has no reverse; the copy returns null.
    EXPECT_EQ(copy->reverse(), nullptr);
    VXNode* layer = VXNode::node();
    followed->setPosition({150, -20});
    copy->startWithTarget(layer);
    copy->step(0);
    EXPECT_EQ(layer->position(), (CGPoint{-100, 0}));
}

}  // namespace
