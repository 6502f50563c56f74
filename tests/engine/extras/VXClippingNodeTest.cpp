// Clipping node: masks nested 1 to 8 deep on an 8-bit stencil buffer (and a ninth that draws
// unclipped), inversion, missing or hidden stencils, the alpha threshold, the GL state put
// back after the visit, no stencil buffer at all, and the stencil's lifecycle calls.

// STD
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/extras/VXClippingNode.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXLayerColor.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/engine/extras/ExtrasTestSupport.h"
#include "tests/support/RecordingScene.h"

namespace {

using extras_test::kBlack;

constexpr _vxColor4B kWhite{255, 255, 255, 255};

/// Records, when drawn, the stencil test it is drawn under.
class StencilProbe : public VXNode {
    VX_CLASS(StencilProbe)

public:
    static StencilProbe* probe() { return vxCreate<StencilProbe>(); }
    // Reads the stencil reference and value mask that GL holds at draw time, along with the
    // clipping node's current layer. A test can then tell which nested level the probe was drawn
    // under.
    void draw() override {
        drawn = true;
        glGetIntegerv(GL_STENCIL_REF, &reference);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
        layer = VXClippingNode::currentStencilLayer();
    }
    bool drawn = false;
    // The start values lie outside what the nested test expects: 0 … 7 for the layer and 1 … 255
    // for the masks.
    GLint reference = -1, valueMask = -1;
    int32_t layer = -2;

protected:
    // Protected, so probes are made only through probe().
    StencilProbe() = default;
};

/// A coloured rectangle from x0 to x1 over the whole window height.
VXLayerColor* band(GLfloat x0, GLfloat x1, _vxColor4B colour = kWhite) {
    // 64 high, so placed at (x0, 0) the band covers rows 0 … 63.
    VXLayerColor* layer = VXLayerColor::layerWithColor(colour, x1 - x0, 64);
    layer->setPosition({x0, 0});
    return layer;
}

/// Level k's stencil covers the window but the columns 6k … 6k + 2.
VXNode* stencilWithHole(int k) {
    // The two bands leave columns 6k, 6k + 1 and 6k + 2 uncovered. For example, k = 2 covers 0 …
    // 11 and 15 … 63 and leaves 12 … 14 open.
    VXNode* stencil = VXNode::node();
    stencil->addChild(band(0, GLfloat(6 * k)));
    stencil->addChild(band(GLfloat(6 * k + 3), 64));
    return stencil;
}

class StencilGLTest : public PixelGLTest {
protected:
    // Set in the constructor, so it is already in place when SetUp runs. The plain PixelGLTest
    // used at the end keeps its own value, and there stencilBits() reports 0.
    StencilGLTest() { stencilBits_ = 8; }
    void SetUp() override {
        PixelGLTest::SetUp();
        // Every test starts with all stencil bits cleared.
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
};

using VXClippingNodeTest = StencilGLTest;

TEST_F(VXClippingNodeTest, DrawsItsChildrenOnlyWhereTheStencilDraws) {
    // The value is -1 before this first clipping node is made, then the 8 bits of this window.
    EXPECT_EQ(VXClippingNode::stencilBits(), -1);
    VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(band(16, 48));
    EXPECT_EQ(VXClippingNode::stencilBits(), 8);
    EXPECT_EQ(clipper->alphaThreshold(), 1);
    EXPECT_FALSE(clipper->isInverted());
    clipper->addChild(band(0, 64));
    clipper->visit();
    // The stencil band covers x = 16 … 47, so the full-width child shows only there, and columns
    // 15 and 48 stay black.
    EXPECT_EQ(readPixel(15, 32), kBlack);
    EXPECT_EQ(readPixel(16, 32), kWhite);
    EXPECT_EQ(readPixel(47, 32), kWhite);
    EXPECT_EQ(readPixel(48, 32), kBlack);
    // Back to -1 once the visit has left the node.
    EXPECT_EQ(VXClippingNode::currentStencilLayer(), -1);

    glClear(GL_COLOR_BUFFER_BIT);
    // Inverted, the child shows only where the stencil did not draw.
    clipper->setInverted(true);
    clipper->visit();
    EXPECT_EQ(readPixel(15, 32), kWhite);
    EXPECT_EQ(readPixel(16, 32), kBlack);
    EXPECT_EQ(readPixel(48, 32), kWhite);
}

TEST_F(VXClippingNodeTest, NestedNodesEachTakeTheNextBitUpToTheBuffersEight) {
    for (int depth = 1; depth <= 9; ++depth) {
        glClear(GL_COLOR_BUFFER_BIT);
        // Ref keeps the outermost node alive; the inner ones are held as its descendants.
        Ref<VXClippingNode> outer;
        VXNode* innermost = nullptr;
        // Each level k is added inside the previous one, so it nests k deep, with its hole at
        // columns 6k … 6k + 2.
        for (int k = 1; k <= depth; ++k) {
            VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(stencilWithHole(k));
            if (innermost) innermost->addChild(clipper);
            else outer = clipper;
            innermost = clipper;
        }
        innermost->addChild(band(0, 64));
        StencilProbe* probe = StencilProbe::probe();
        innermost->addChild(probe);
        outer->visit();

        // A ninth node finds no bit left: it draws unclipped inside the eighth.
        const int clipped = std::min(depth, 8);
        ASSERT_TRUE(probe->drawn) << "depth " << depth;
        // With n clipped levels, the probe sees layer n - 1, and a reference and mask with the low
        // n bits set. For example, depth 3 gives layer 2 and 0b111 = 7.
        EXPECT_EQ(probe->layer, clipped - 1) << "depth " << depth;
        EXPECT_EQ(probe->reference, (1 << clipped) - 1) << "depth " << depth;
        EXPECT_EQ(probe->valueMask, (1 << clipped) - 1) << "depth " << depth;
        // Column 6k + 1 lies in level k's hole. It is black when level k clips and white
        // otherwise, including for the unclipped ninth. Column 2 is covered by every level's
        // stencil and stays white.
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(readPixel(6 * k + 1, 32), k <= clipped ? kBlack : kWhite) << "depth " << depth << " hole " << k;
        EXPECT_EQ(readPixel(2, 32), kWhite) << "depth " << depth;
        EXPECT_EQ(VXClippingNode::currentStencilLayer(), -1);
    }
}

struct MissingStencilCase {
    const char* name;
    bool hasStencil, stencilVisible, inverted;
    bool childDrawn;
};

// With no stencil, or one that is not visible, nothing marks the buffer. The child is hidden
// everywhere, and inversion shows it everywhere.
TEST_F(VXClippingNodeTest, WithoutAVisibleStencilNothingOrEverythingIsDrawn) {
    const MissingStencilCase cases[] = {
        {"no stencil", false, false, false, false},
        {"no stencil, inverted", false, false, true, true},
        {"hidden stencil", true, false, false, false},
        {"hidden stencil, inverted", true, false, true, true},
    };
    for (const MissingStencilCase& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        VXClippingNode* clipper = c.hasStencil ? VXClippingNode::clippingNodeWithStencil(band(16, 48))
                                               : VXClippingNode::clippingNode();
        if (c.hasStencil) clipper->stencil()->setVisible(c.stencilVisible);
        clipper->setInverted(c.inverted);
        clipper->addChild(band(0, 64));
        clipper->visit();
        for (int x : {4, 32, 60}) EXPECT_EQ(readPixel(x, 32), c.childDrawn ? kWhite : kBlack) << c.name << " x " << x;
    }
}

TEST_F(VXClippingNodeTest, AnAlphaThresholdCountsOnlyTheStencilsMoreOpaquePixels) {
    // Four 16-pixel stripes of alpha 0.25, 0.5, 0.75 and 1.
    VXTexture2D* texture = stripesTexture({{255, 255, 255, 63}, {255, 255, 255, 127}, {255, 255, 255, 191}, kWhite}, 16, 64);
    VXSprite* sprite = VXSprite::spriteWithTexture(texture);
    sprite->setPosition({32, 32});

    VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(sprite);
    // Only stencil pixels whose alpha passes the threshold mark the buffer, so the child stays
    // hidden over the two fainter stripes.
    clipper->setAlphaThreshold(0.5f);
    clipper->addChild(band(0, 64));
    clipper->visit();
    // A threshold below 1 gives the stencil the alpha-test shader.
    EXPECT_EQ(sprite->shaderProgram(),
              VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColorAlphaTest));
    EXPECT_EQ(readPixel(8, 32), kBlack);   // alpha 0.25
    EXPECT_EQ(readPixel(24, 32), kBlack);  // alpha 0.5: at the threshold, not above it
    EXPECT_EQ(readPixel(40, 32), kWhite);
    EXPECT_EQ(readPixel(56, 32), kWhite);
}

struct UprightStencilCase {
    const char* name;
    CGPoint position;
    double scale;
    double rotation;
    int draws;  ///< 1: clipped by the scissor box; 2: the stencil drawn first
};

TEST_F(VXClippingNodeTest, AnUprightSpriteStencilClipsAsTheStencilBufferDoes) {
    // A 6 × 5 sprite about (3, 2) + position: its edges fall between pixel centres, or on them.
    const UprightStencilCase cases[] = {
        {"edges on pixel edges", {20, 30.5}, 1, 0, 1},
        {"edges a quarter pixel off", {20.25, 30.75}, 1, 0, 1},
        {"scaled by 1.5 to fractional edges", {20.3, 30.2}, 1.5, 0, 1},
        {"turned upside down", {20.4, 30.1}, 1, 180, 1},
        {"turned a quarter", {20.2, 30.7}, 1, 90, 1},
        {"edges on pixel centres", {20, 30}, 1, 0, 2},
        {"turned 30 degrees", {20.5, 30.5}, 1, 30, 2},
    };
    // Two 3-pixel stripes, 5 high, make a 6 × 5 sprite whose left half is transparent.
    VXTexture2D* texture = stripesTexture({{255, 255, 255, 0}, kWhite}, 3, 5);
    // Reads back the whole window so the two runs can be compared pixel for pixel.
    const auto picture = [] {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    for (const UprightStencilCase& c : cases) {
        std::vector<uint8_t> pictures[2];
        uint64_t draws[2];
        // The sprite alone, then the same sprite inside a plain node, which the stencil buffer clips with.
        for (int wrapped = 0; wrapped < 2; ++wrapped) {
            VXSprite* sprite = VXSprite::spriteWithTexture(texture);
            sprite->setScale(c.scale);
            sprite->setRotation(c.rotation);
            VXNode* stencil = sprite;
            if (wrapped) {
                stencil = VXNode::node();
                stencil->addChild(sprite);
            }
            sprite->setPosition(c.position);
            VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(stencil);
            // The clipper at (3, 2) plus the sprite's position puts the box near (23, 32).
            // band(-3, 61) cancels the clipper's x offset, so the child covers the window's 64
            // columns.
            clipper->setPosition({3, 2});
            clipper->addChild(band(-3, 61));
            glClear(GL_COLOR_BUFFER_BIT);
            // The draw counter is reset, and the cached GL state is flushed before the count is
            // read, so draws holds just this visit.
            __vxNumberOfDraws = 0;
            clipper->visit();
            glStateFlush();
            draws[wrapped] = __vxNumberOfDraws;
            pictures[wrapped] = picture();
        }
        // Both paths must give the same pixels. A direct upright sprite takes one draw, only the
        // children, while the wrapped stencil always takes two.
        EXPECT_TRUE(pictures[0] == pictures[1]) << c.name;
        EXPECT_EQ(draws[0], uint64_t(c.draws)) << c.name;
        EXPECT_EQ(draws[1], 2u) << c.name;
        EXPECT_EQ(readPixel(23, 32), kWhite) << c.name;  // inside every case's box
        EXPECT_EQ(readPixel(2, 2), kBlack) << c.name;
    }
    // After all the cases the scissor test is off and no stencil layer is in use.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(VXClippingNode::currentStencilLayer(), -1);
}

TEST_F(VXClippingNodeTest, AScissoredClipNarrowsTheEnclosingScissorAndPutsItBack) {
    VXSprite* sprite = VXSprite::spriteWithTexture(stripesTexture({kWhite}, 40, 40));
    // The 40-pixel sprite centred at 32.25 spans 12.25 … 52.25, which covers the pixel centres of
    // 12 … 51.
    sprite->setPosition({32.25, 32.25});  // pixels 12 … 51 both ways
    VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(sprite);
    clipper->addChild(band(0, 64));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 20, 64);
    // The enclosing scissor, 20 columns wide, intersects the sprite's 12 … 51, so only x = 12 … 19
    // shows. In y the sprite alone bounds the child.
    clipper->visit();
    glStateFlush();
    EXPECT_EQ(readPixel(11, 32), kBlack);
    EXPECT_EQ(readPixel(12, 32), kWhite);
    EXPECT_EQ(readPixel(19, 32), kWhite);
    EXPECT_EQ(readPixel(20, 32), kBlack);  // the enclosing scissor's
    EXPECT_EQ(readPixel(15, 11), kBlack);
    EXPECT_EQ(readPixel(15, 12), kWhite);
    // After the visit the enclosing scissor must still be on, with its own box.
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{0, 0, 20, 64}));
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(VXClippingNodeTest, TheVisitPutsTheStencilAndDepthStateBack) {
    // Runs once with the stencil test off and once with it on, the second time also inverted.
    // Every stencil value and the depth mask are first set away from their defaults.
    for (bool testEnabled : {false, true}) {
        if (testEnabled) glEnable(GL_STENCIL_TEST);
        else glDisable(GL_STENCIL_TEST);
        glStencilFunc(GL_LEQUAL, 3, 0x0F);
        glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
        glStencilMask(0x3C);
        glClearStencil(5);
        glDepthMask(GL_FALSE);

        VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(band(16, 48));
        clipper->setInverted(testEnabled);
        clipper->addChild(band(0, 64));
        clipper->visit();

        // Each stencil setting must read back as it was set above.
        GLint value = 0;
        EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), testEnabled ? GL_TRUE : GL_FALSE);
        const std::pair<GLenum, GLint> expected[] = {
            {GL_STENCIL_FUNC, GL_LEQUAL},   {GL_STENCIL_REF, 3},
            {GL_STENCIL_VALUE_MASK, 0x0F},  {GL_STENCIL_FAIL, GL_INCR},
            {GL_STENCIL_PASS_DEPTH_FAIL, GL_DECR}, {GL_STENCIL_PASS_DEPTH_PASS, GL_INVERT},
            {GL_STENCIL_WRITEMASK, 0x3C},   {GL_STENCIL_CLEAR_VALUE, 5},
        };
        for (const auto& [name, wanted] : expected) {
            glGetIntegerv(name, &value);
            EXPECT_EQ(value, wanted) << "enabled " << testEnabled << " state 0x" << std::hex << name;
        }
        GLboolean depthMask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_EQ(depthMask, GL_FALSE);
        // Restored for the next pass and the tests that follow.
        glDepthMask(GL_TRUE);
    }
}

TEST_F(VXClippingNodeTest, TheStencilFollowsTheLifecycleAroundTheChildren) {
    std::vector<std::string> log;
    VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(RecordingScene::sceneNamed("stencil", &log));
    clipper->addChild(RecordingScene::sceneNamed("child", &log));
    // The enter and exit calls are driven by hand, and the log records which node got each call
    // and in what order.
    clipper->onEnter();
    clipper->onEnterTransitionDidFinish();
    EXPECT_TRUE(clipper->stencil()->isRunning());
    clipper->onExitTransitionDidStart();
    clipper->onExit();
    EXPECT_FALSE(clipper->stencil()->isRunning());
    // Entering reaches the child before the stencil, and exiting reaches the stencil before the
    // child.
    EXPECT_EQ(log, (std::vector<std::string>{"child.onEnter", "stencil.onEnter", "child.onEnterTransitionDidFinish",
                                             "stencil.onEnterTransitionDidFinish", "stencil.onExitTransitionDidStart",
                                             "child.onExitTransitionDidStart", "stencil.onExit", "child.onExit"}));
}

TEST_F(VXClippingNodeTest, SetProgramRecursivelyReachesEveryDescendant) {
    VXNode* root = VXNode::node();
    VXNode* child = VXNode::node();
    VXNode* grandchild = VXNode::node();
    root->addChild(child);
    child->addChild(grandchild);
    root->addChild(VXNode::node());
    VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionColor);
    // Reaches the root, both children and the grandchild. The loop checks both children, including
    // the one with no children of its own.
    setProgramRecursively(root, program);
    EXPECT_EQ(root->shaderProgram(), program);
    EXPECT_EQ(grandchild->shaderProgram(), program);
    for (VXObject* object : *root->children()) EXPECT_EQ(static_cast<VXNode*>(object)->shaderProgram(), program);
}

// A window without a stencil buffer: clipping cannot work, so nothing is hidden.
using VXClippingNodeWithoutStencilTest = PixelGLTest;

TEST_F(VXClippingNodeWithoutStencilTest, DrawsTheChildrenUnclipped) {
    // This window has no stencil bits, so the node cannot clip. The child covers the window both
    // inside and outside the stencil band.
    VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(band(16, 48));
    EXPECT_EQ(VXClippingNode::stencilBits(), 0);
    clipper->addChild(band(0, 64));
    clipper->visit();
    EXPECT_EQ(readPixel(4, 32), kWhite);
    EXPECT_EQ(readPixel(32, 32), kWhite);
}

}  // namespace
