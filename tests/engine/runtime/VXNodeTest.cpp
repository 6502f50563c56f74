// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cmath>
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXCamera.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXNode.h"
#include "engine/runtime/VXScheduler.h"
#include "engine/base/vxMatrixStack.h"
#include "tests/support/CaseName.h"
#include "tests/support/RecordingGrid.h"

namespace {

/// A node that logs its draws, lifecycle calls and timer firings by name.
class Probe : public VXNode {
    VX_CLASS(Probe)

public:
    // Sets the name and the shared log inside the vxCreate initializer before init runs, and
    // returns init's result to vxCreate. The log must outlive the probe, because every override
    // writes through this pointer.
    static Probe* probe(const std::string& name, std::vector<std::string>* log) {
        return vxCreate<Probe>([&](Probe& p) {
            p.name_ = name;
            p.log_ = log;
            return p.init();
        });
    }
    // Logs only the name, so the log after a visit reads as the draw order of the subtree.
    void draw() override { log_->push_back(name_); }
    // Each lifecycle override logs before calling the base. A parent's entry therefore precedes
    // those of the children the base goes on to, as LifecycleOrder expects.
    void onEnter() override {
        log_->push_back(name_ + ".enter");
        VXNode::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(name_ + ".finish");
        VXNode::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(name_ + ".exitStart");
        VXNode::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(name_ + ".exit");
        VXNode::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + ".cleanup");
        VXNode::cleanup();
    }
    // Not an override: it is the target of vx_selector(Probe, tick) in the timer tests, and is
    // told apart from update by its ".tick" suffix.
    void tick(double) { log_->push_back(name_ + ".tick"); }
    void update(double) override { log_->push_back(name_ + ".update"); }

private:
    std::string name_;
    // Non-owning; points at the fixture's log.
    std::vector<std::string>* log_ = nullptr;
};

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Scheduled nodes and the scheduler hold each other; a cleanup would break the loop.
        VXDirector::sharedDirector()->scheduler()->unscheduleAllWithMinPriority(kVXPriorityNonSystemMin);
        VXDirector::purgeSharedDirector();
    }

    Probe* probe(const std::string& name) { return Probe::probe(name, &log); }
    // Joins each entry with a trailing space, so {"a","b"} gives "a b " and an empty log gives "".
    // Clearing the log means the next expectation sees only new entries.
    std::string take() {
        std::string text;
        for (const std::string& line : log) text += line + " ";
        log.clear();
        return text;
    }
    /// Two ticks of the director's scheduler: the first starts timers' clocks.
    std::string run() {
        // With dt 0.1 twice, a timer of interval 0 fires once (on the second update), while a
        // scheduled update logs twice.
        VXScheduler* scheduler = VXDirector::sharedDirector()->scheduler();
        scheduler->update(0.1);
        scheduler->update(0.1);
        return take();
    }

    std::vector<std::string> log;
};

// The 1e-4 tolerance absorbs float rounding from rotation and skew, where cos 90 is not exactly
// zero.
void expectPoint(CGPoint actual, CGPoint expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

// Negative-z children draw before their parent and the rest after it, in rising z. Equal z keeps
// insertion order, so z0 precedes z0b on the first visit.
TEST_F(NodeTest, DrawOrderByZThenArrival) {
    Probe* parent = probe("p");
    parent->addChild(probe("z1"), 1);
    parent->addChild(probe("zm1"), -1);
    Probe* z0 = probe("z0");
    parent->addChild(z0, 0);
    parent->addChild(probe("z0b"), 0);
    parent->visit();
    EXPECT_EQ(take(), "zm1 p z0 z0b z1 ");
    // Reordering with the same z moves the child behind its equal-z siblings.
    parent->reorderChild(z0, 0);
    parent->visit();
    EXPECT_EQ(take(), "zm1 p z0b z0 z1 ");
}

// onEnter is called directly, with no running scene. The child's update goes on the director's
// scheduler, which TearDown clears.
TEST_F(NodeTest, InvisibleSubtreeIsNotVisitedButKeepsUpdating) {
    Probe* parent = probe("p");
    Probe* child = probe("c");
    parent->addChild(child);
    parent->setVisible(false);
    parent->onEnter();
    child->scheduleUpdate();
    // The invisible parent draws nothing itself and draws no children, so the log holds only the
    // enter entries.
    parent->visit();
    EXPECT_EQ(take(), "p.enter c.enter ");
    EXPECT_EQ(run(), "c.update c.update ");
}

// local is a point in the node's space; expected is where nodeToParentTransform must put it in the
// parent's space.
struct TransformCase {
    const char* name;
    CGPoint anchor;
    CGSize size;
    CGPoint position;
    float rotation;
    float scale;
    bool ignoreAnchor;
    CGPoint local;
    CGPoint expected;
};

using case_name::PrintTo;

// Inherits NodeTest, so TearDown clears the director after every table row.
class NodeTransform : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransform, MapsLocalPointsIntoTheParent) {
    const TransformCase& c = GetParam();
    VXNode* node = VXNode::node();
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setPosition(c.position);
    node->setRotation(c.rotation);
    node->setScale(c.scale);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    // Anchored: the anchor in points is (50,25), and position (200,100) minus it gives the
    // translation (150,75), so local (0,0) lands there. With ignoreAnchor the translation is just
    // the position, giving (200,100).
    expectPoint(CGPointApplyAffineTransform(c.local, node->nodeToParentTransform()), c.expected);
    // The inverse maps it back.
    expectPoint(CGPointApplyAffineTransform(c.expected, node->parentToNodeTransform()), c.local);
}

// Rotate90: the anchor is (1,1), local (2,1) is +1 in x from it, clockwise rotation turns that
// into (0,-1), and adding the position (10,10) gives (10,9). ScaleAboutAnchor: (10,10) is (+5,+5)
// from the anchor (5,5), and scale 2 makes it (10,10). NoAnchor: (1,1)+(3,4)=(4,5).
INSTANTIATE_TEST_SUITE_P(
    Table, NodeTransform,
    ::testing::Values(
        TransformCase{"Anchored", {0.5, 0.5}, {100, 50}, {200, 100}, 0, 1, false, {0, 0}, {150, 75}},
        TransformCase{"IgnoreAnchor", {0.5, 0.5}, {100, 50}, {200, 100}, 0, 1, true, {0, 0}, {200, 100}},
        // Rotation is clockwise: local +x goes to -y around the anchor.
        TransformCase{"Rotate90", {0.5, 0.5}, {2, 2}, {10, 10}, 90, 1, false, {2, 1}, {10, 9}},
        TransformCase{"ScaleAboutAnchor", {0.5, 0.5}, {10, 10}, {0, 0}, 0, 2, false, {10, 10}, {10, 10}},
        TransformCase{"NoAnchor", {0, 0}, {10, 10}, {3, 4}, 0, 1, false, {1, 1}, {4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// With anchor (0,0), skewX 45 shifts x by y·tan45, so (0,10) goes to (10,10). With a centred
// anchor the anchor point (5,5) itself lands on the position (0,0), whatever the shear.
TEST_F(NodeTest, SkewShearsAboutTheAnchor) {
    VXNode* node = VXNode::node();
    node->setContentSize({10, 10});
    node->setSkewX(45);
    expectPoint(CGPointApplyAffineTransform({0, 10}, node->nodeToParentTransform()), {10, 10});
    node->setAnchorPoint({0.5, 0.5});
    expectPoint(CGPointApplyAffineTransform({5, 5}, node->nodeToParentTransform()), {0, 0});
}

// The child's anchor in points is (2,2) and sits at (10,0) in the root. Root scale 2 makes that
// (20,0), and the root position adds (100,100) to give (120,100). The AR variants measure from the
// anchor, so AR (0,0) matches plain (2,2).
TEST_F(NodeTest, WorldConversionsThroughAncestors) {
    VXNode* root = VXNode::node();
    VXNode* child = VXNode::node();
    root->setPosition({100, 100});
    root->setScale(2);
    child->setPosition({10, 0});
    child->setContentSize({4, 4});
    child->setAnchorPoint({0.5, 0.5});
    root->addChild(child);
    expectPoint(child->convertToWorldSpace({2, 2}), {120, 100});
    expectPoint(child->convertToNodeSpace({120, 100}), {2, 2});
    expectPoint(child->convertToNodeSpaceAR({120, 100}), {0, 0});
    expectPoint(child->convertToWorldSpaceAR({0, 0}), {120, 100});
}

// Setting an equal anchor must leave the cached transform as it was; 0.5 of the 10×10 content
// gives (5,5) in points.
TEST_F(NodeTest, SetAnchorPointWithTheSameValueKeepsTheCache) {
    VXNode* node = VXNode::node();
    node->setContentSize({10, 10});
    node->setAnchorPoint({0.5, 0.5});
    CGAffineTransform before = node->nodeToParentTransform();
    node->setAnchorPoint({0.5, 0.5});
    EXPECT_EQ(node->nodeToParentTransform().tx, before.tx);
    expectPoint(node->anchorPointInPoints(), {5, 5});
}

// Scale 2 turns 10×20 into 20×40. With a centred anchor the origin is the position minus half
// that: 100−10=90 and 100−20=80.
TEST_F(NodeTest, BoundingBoxIsInTheParentSpace) {
    VXNode* node = VXNode::node();
    node->setContentSize({10, 20});
    node->setAnchorPoint({0.5, 0.5});
    node->setPosition({100, 100});
    node->setScale(2);
    CGRect box = node->boundingBox();
    EXPECT_DOUBLE_EQ(box.origin.x, 90);
    EXPECT_DOUBLE_EQ(box.origin.y, 80);
    EXPECT_DOUBLE_EQ(box.size.width, 20);
    EXPECT_DOUBLE_EQ(box.size.height, 40);
}

TEST_F(NodeTest, AddingToARunningParentEntersTheChildAtOnce) {
    Probe* parent = probe("p");
    parent->onEnter();
    // Drops p.enter so that the next check sees only the child's calls.
    take();
    parent->addChild(probe("c"));
    EXPECT_EQ(take(), "c.enter c.finish ");
}

// The timer is scheduled while nothing is running, so both ticks of run() log nothing. After
// onEnter, the first tick starts the clock and only one firing shows.
TEST_F(NodeTest, TimersOfANodeThatIsNotRunningWaitForOnEnter) {
    Probe* parent = probe("p");
    Probe* child = probe("c");
    child->schedule(vx_selector(Probe, tick));
    parent->addChild(child);
    EXPECT_EQ(run(), "");
    parent->onEnter();
    take();
    EXPECT_EQ(run(), "c.tick ");
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsTimersPausedAndReaddingResumesThem) {
    Probe* parent = probe("p");
    Probe* child = probe("c");
    // The extra reference keeps the child alive while it has no parent; it is released at the end
    // of the test.
    child->retain();
    parent->addChild(child);
    parent->onEnter();
    child->schedule(vx_selector(Probe, tick));
    // Starts the timer's clock, so after the re-add both ticks fire.
    run();
    parent->removeChild(child, false);
    EXPECT_EQ(take(), "c.exitStart c.exit ");
    // Removal without cleanup pauses the timer rather than dropping it.
    EXPECT_EQ(run(), "");
    parent->addChild(child);
    take();
    // Re-adding to a running parent enters the child and resumes the paused timer, and its clock
    // is already started.
    EXPECT_EQ(run(), "c.tick c.tick ");
    parent->removeChild(child, true);
    EXPECT_EQ(take(), "c.exitStart c.exit c.cleanup ");
    EXPECT_EQ(run(), "");
    child->release();
}

// Enter, exit and cleanup each go parent first, then the children in insertion order.
TEST_F(NodeTest, LifecycleOrder) {
    Probe* parent = probe("p");
    parent->addChild(probe("a"));
    parent->addChild(probe("b"));
    parent->onEnter();
    EXPECT_EQ(take(), "p.enter a.enter b.enter ");
    parent->onExit();
    EXPECT_EQ(take(), "p.exit a.exit b.exit ");
    parent->cleanup();
    EXPECT_EQ(take(), "p.cleanup a.cleanup b.cleanup ");
}

TEST_F(NodeTest, ChildRemovingASiblingDuringOnEnterIsSafe) {
    VXNode* parent = VXNode::node();
    Probe* first = probe("first");
    Probe* second = probe("second");
    parent->addChild(first);
    parent->addChild(second);
    // A callback that removes its sibling (and with it the sibling's last reference).
    class Remover : public VXNode {
        VX_CLASS(Remover)
    public:
        VXNode* victim = nullptr;
        void onEnter() override {
            VXNode::onEnter();
            if (victim) parent()->removeChild(victim, true);
        }
    };
    Remover* remover = vxCreate<Remover>();
    remover->victim = first;
    // z −1 puts the remover at the front once sorted. Its onEnter therefore runs before first's
    // and removes first with cleanup, and the parent's walk must cope with that. The expected
    // count is 2: remover and second.
    parent->addChild(remover, -1);
    parent->sortAllChildren();
    parent->onEnter();
    EXPECT_EQ(parent->childrenCount(), 2u);
}

TEST_F(NodeTest, RefusesASecondParentAndCycles) {
    VXNode* a = VXNode::node();
    VXNode* b = VXNode::node();
    VXNode* c = VXNode::node();
    a->addChild(b);
    b->addChild(c);
    // Both calls are refused: a node cannot be its own child, and c is a descendant of a. The next
    // line is refused because b already has a parent.
    a->addChild(a);
    c->addChild(a);
    VXNode::node()->addChild(b);
    EXPECT_EQ(a->childrenCount(), 1u);
    EXPECT_EQ(c->childrenCount(), 0u);
    EXPECT_EQ(b->parent(), a);
    a->visit();  // ends: no cycle
}

TEST_F(NodeTest, TagsAndRemoval) {
    VXNode* parent = VXNode::node();
    VXNode* child = VXNode::node();
    parent->addChild(child, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // Removing an unknown tag is a no-op; the child keeps its tag after removal, as description
    // shows.
    parent->removeChildByTag(8);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->childrenCount(), 0u);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->description().find("| Tag = 7>") != std::string::npos, true);
}

TEST_F(NodeTest, ZOrderOfAChildReordersItsParent) {
    Probe* parent = probe("p");
    Probe* a = probe("a");
    parent->addChild(a, 0);
    parent->addChild(probe("b"), 0);
    // Changing a child's z reorders the parent's list, so a now draws after b.
    a->setZOrder(5);
    parent->visit();
    EXPECT_EQ(take(), "p b a ");
}

TEST_F(NodeTest, CameraIsMadeOnFirstUse) {
    VXNode* node = VXNode::node();
    // Made on first call; the second call must return the same pointer.
    VXCamera* camera = node->camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(node->camera(), camera);
}

TEST_F(NodeTest, AnActiveGridCapturesTheSubtreeAndAppliesTheCameraItself) {
    VXNode* node = probe("p");
    expectVisitDrawsThroughAnActiveGrid(node, CGPointMake(1, 2));
    take();

    node->addChild(probe("c"));
    // Gives the camera a non-identity eye, so it changes the modelview.
    node->camera()->setEyeX(0, 1, 5);
    Ref<RecordingGrid> grid = RecordingGrid::grid(true, &log);
    node->setGrid(grid.get());
    node->visit();
    // The active grid brackets the whole subtree and receives only the node's translation, while
    // the camera is left to the grid.
    EXPECT_EQ(take(), "grid.before p c grid.after ");
    EXPECT_TRUE(grid->isPureTranslation()) << "the camera is left to the grid";

    node->setGrid(nullptr);
    // Starts from identity, so the matrix read back holds only what transform() applied.
    loadIdentity();
    node->transform();
    vxMat4 withCamera;
    getMatrix(VX_MODELVIEW, &withCamera);
    EXPECT_NE(withCamera.mat[5], 1.0f) << "without a grid the node applies its camera";
}

}  // namespace
