// GoogleTest
#include <gtest/gtest.h>

// STD
#include <string>
#include <vector>

// Platform
#include "platform/Accelerometer.h"

// Vexel
#include "engine/runtime/VXBlendProtocol.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXLayerColor.h"
#include "engine/runtime/VXLayerGradient.h"
#include "engine/runtime/VXLayerMultiplex.h"
#include "engine/runtime/VXNodeRGBA.h"
#include "engine/runtime/VXScene.h"
#include "engine/runtime/VXScheduler.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/runtime/VXTouchDispatcher.h"
#include "tests/support/CaseName.h"
#include "tests/support/GLTest.h"

namespace {

class LayerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The scheduler is reached through the director, so it is cleared of non-system entries
        // before the director is purged.
        VXDirector::sharedDirector()->scheduler()->unscheduleAllWithMinPriority(kVXPriorityNonSystemMin);
        VXDirector::purgeSharedDirector();
    }
};

// One row of the cascade table; name becomes the test's name.
struct CascadeCase {
    const char* name;
    bool parentCascades;
    uint8_t parentOpacity;
    _vxColor3B parentColor;
    uint8_t expectedOpacity;
    _vxColor3B expectedColor;
};

using case_name::PrintTo;

class Cascade : public LayerTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(Cascade, ChildMixesItsParentsDisplayedValues) {
    // Parent, child and grandchild form a chain; the child and grandchild always cascade, and only
    // the parent's setting varies between rows.
    const CascadeCase& c = GetParam();
    VXNodeRGBA* parent = VXNodeRGBA::node();
    VXNodeRGBA* child = VXNodeRGBA::node();
    VXLayerRGBA* grandchild = VXLayerRGBA::node();
    parent->addChild(child);
    child->addChild(grandchild);
    for (VXRGBAProtocol* node : std::vector<VXRGBAProtocol*>{child, grandchild}) {
        node->setCascadeOpacityEnabled(true);
        node->setCascadeColorEnabled(true);
    }
    parent->setCascadeOpacityEnabled(c.parentCascades);
    parent->setCascadeColorEnabled(c.parentCascades);
    // With cascading on, the displayed value is own × parent's displayed / 255: 255 × 128 / 255 =
    // 128, and white times (255, 0, 100) stays (255, 0, 100); with the parent not cascading, the
    // child shows its own 255 and white.
    parent->setOpacity(c.parentOpacity);
    parent->setColor(c.parentColor);
    child->setOpacity(255);
    child->setColor(vxWHITE);
    EXPECT_EQ(child->displayedOpacity(), c.expectedOpacity);
    EXPECT_EQ(child->displayedColor(), c.expectedColor);
    // Through a layer too, which is not a VXNodeRGBA.
    EXPECT_EQ(grandchild->displayedOpacity(), c.expectedOpacity);
    // Only the displayed value is mixed: the child's own opacity stays 255.
    EXPECT_EQ(child->opacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Table, Cascade,
                         ::testing::Values(CascadeCase{"On", true, 128, {255, 0, 100}, 128, {255, 0, 100}},
                                           CascadeCase{"Off", false, 128, {255, 0, 100}, 255, {255, 255, 255}},
                                           // floor(255 * 100 / 255) stays exact; 64 of 128 halves.
                                           CascadeCase{"Floor", true, 1, {1, 2, 3}, 1, {1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, SceneAndLayerCoverTheWindowFromTheirOrigin) {
    VXScene* scene = VXScene::node();
    VXLayer* layer = VXLayer::node();
    // The layer ignores its anchor point for positioning, so its origin stays at the parent's (0,
    // 0) even though the anchor is (0.5, 0.5) and the size has changed.
    EXPECT_TRUE(layer->ignoreAnchorPointForPosition());
    EXPECT_EQ(layer->anchorPoint(), CGPointMake(0.5, 0.5));
    EXPECT_EQ(layer->contentSize(), VXDirector::sharedDirector()->winSize());
    layer->setContentSize({100, 50});
    CGPoint origin = CGPointApplyAffineTransform({0, 0}, layer->nodeToParentTransform());
    EXPECT_EQ(origin, CGPointZero);
    EXPECT_TRUE(scene->ignoreAnchorPointForPosition());
}

/// A layer that counts the touches it is offered.
class TouchLayer : public VXLayer {
    // Counts offers from both paths: the targeted vxTouchBegan, which claims the touch by
    // returning true, and the standard vxTouchesBegan.
    VX_CLASS(TouchLayer)

public:
    int began = 0;
    bool vxTouchBegan(platform::Touch*, const platform::TouchEvent*) override {
        ++began;
        return true;
    }
    void vxTouchesBegan(const platform::TouchSet&, const platform::TouchEvent*) override { ++began; }
};

TEST_F(LayerTest, TouchHandlerFollowsTheRunningState) {
    VXTouchDispatcher* dispatcher = VXDirector::sharedDirector()->touchDispatcher();
    ASSERT_NE(dispatcher, nullptr);
    TouchLayer* layer = vxCreate<TouchLayer>();
    layer->setTouchEnabled(true);
    // Touch handling is enabled but the layer is not running, so nothing is registered yet.
    EXPECT_EQ(dispatcher->findHandler(layer), nullptr);  // stored only until it enters
    layer->onEnter();
    ASSERT_NE(dispatcher->findHandler(layer), nullptr);
    // The default mode registers one standard handler.
    EXPECT_EQ(dispatcher->standardHandlers().size(), 1u);
    // Changing the mode registers again, now targeted, with the new priority.
    layer->setTouchMode(5);
    layer->setTouchPriority(-3);
    EXPECT_EQ(layer->touchMode(), kVXTouchesOneByOne);
    EXPECT_EQ(dispatcher->targetedHandlers().size(), 1u);
    EXPECT_EQ(dispatcher->findHandler(layer)->priority(), -3);
    platform::Touch touch;
    // One touch reaches only the targeted handler, so began becomes 1, not 2.
    dispatcher->touchesBegan({&touch}, nullptr);
    EXPECT_EQ(layer->began, 1);
    // Leaving the running state removes the handler.
    layer->onExit();
    EXPECT_EQ(dispatcher->findHandler(layer), nullptr);
}

TEST_F(LayerTest, TheAccelerometerIntervalReachesThePlatformAccelerometer) {
    VXLayer* layer = VXLayer::node();
    for (float seconds : {1.0f / 30, 0.5f}) {
        layer->setAccelerometerInterval(seconds);
        // The interval is passed on unchanged, so the float compares exactly.
        EXPECT_EQ(platform::Accelerometer::sharedAccelerometer().updateInterval(), seconds);
    }
}

class ColorLayerTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A pixel projection over the whole window and a black clear, so pixel checks can use
        // window coordinates.
        loadPixelProjection(kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        // Leave GL as the next draw expects it: no attribute arrays pointing at freed corners.
        glStateEnableVertexAttribs(kVXVertexAttribFlag_None);
        VXDirector::purgeSharedDirector();
    }
    static void expectCorner(const _vxColor4F& actual, _vxColor4F expected) {
        EXPECT_NEAR(actual.r, expected.r, 1e-3);
        EXPECT_NEAR(actual.g, expected.g, 1e-3);
        EXPECT_NEAR(actual.b, expected.b, 1e-3);
        EXPECT_NEAR(actual.a, expected.a, 1e-3);
    }
    // A tolerance of 2 per channel absorbs rounding in blending and colour conversion.
    static void expectPixel(_vxColor4B pixel, int r, int g, int b, int tolerance = 2) {
        EXPECT_NEAR(pixel.r, r, tolerance);
        EXPECT_NEAR(pixel.g, g, tolerance);
        EXPECT_NEAR(pixel.b, b, tolerance);
    }
};

TEST_F(ColorLayerTest, CornerColoursFollowColourAndOpacity) {
    VXLayerColor* layer = VXLayerColor::layerWithColor({255, 0, 0, 255}, 10, 10);
    layer->setOpacity(128);
    // Opacity 128 gives an alpha of 128 / 255 = 0.502 at every corner.
    for (int i = 0; i < 4; ++i) expectCorner(layer->squareColors()[i], {1, 0, 0, 0.502f});
    EXPECT_EQ(layer->squareVertices()[3].x, 10);
    layer->changeWidth(20);
    // Corner order is (0,0), (w,0), (0,h), (w,h), so changing the width to 20 moves corner 1's x
    // and also the content size.
    EXPECT_EQ(layer->squareVertices()[1].x, 20);
    EXPECT_EQ(layer->contentSize(), CGSizeMake(20, 10));
}

TEST_F(ColorLayerTest, DrawsItsRectangleOnly) {
    VXLayerColor* layer = VXLayerColor::layerWithColor({0, 255, 0, 255}, 32, 16);
    // Since the anchor is ignored, the rectangle spans x 8..40 and y 8..24: (10,10) and (39,23)
    // lie inside, (41,10) to the right and (10,25) above.
    layer->setPosition({8, 8});
    layer->visit();
    expectPixel(readPixel(10, 10), 0, 255, 0);
    expectPixel(readPixel(39, 23), 0, 255, 0);
    expectPixel(readPixel(41, 10), 0, 0, 0);
    expectPixel(readPixel(10, 25), 0, 0, 0);
}

TEST_F(ColorLayerTest, HalfOpaqueLayerBlendsOverTheBackground) {
    VXLayerColor* layer = VXLayerColor::layerWithColor({255, 255, 255, 128}, kWidth, kHeight);
    layer->visit();
    // Half-opaque white over black: 255 × 128 / 255 gives about 128 per channel.
    expectPixel(readPixel(32, 32), 128, 128, 128);
}

TEST_F(ColorLayerTest, TakesItsBlendPairThroughTheBlendProtocol) {
    VXLayerColor* layer = VXLayerColor::layerWithColor({255, 255, 255, 255}, kWidth, kHeight);
    VXBlendProtocol* blending = layer;
    // Source factor zero and destination factor one add nothing, so the black clear colour stays.
    blending->setBlendFunc({GL_ZERO, GL_ONE});  // keeps what is underneath
    layer->visit();
    expectPixel(readPixel(32, 32), 0, 0, 0);
}

TEST_F(ColorLayerTest, GradientFromRedAtTheTopToBlueAtTheBottom) {
    VXLayerGradient* layer = VXLayerGradient::layerWithColor({255, 0, 0, 255}, {0, 0, 255, 255});
    layer->changeWidth(kWidth, kHeight);
    // Corners (0,0) and (w,0) at the bottom are the end colour, the top ones the start.
    expectCorner(layer->squareColors()[0], {0, 0, 1, 1});
    expectCorner(layer->squareColors()[2], {1, 0, 0, 1});
    layer->visit();
    // The top row is the last, kHeight - 1, and the bottom row is 0; the thresholds allow for
    // interpolation across the row.
    _vxColor4B top = readPixel(32, kHeight - 1);
    _vxColor4B bottom = readPixel(32, 0);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 15);
    EXPECT_GT(bottom.b, 240);
    EXPECT_LT(bottom.r, 15);
}

TEST_F(ColorLayerTest, GradientWithoutDirectionIsSolid) {
    // A zero direction vector gives every corner the start colour.
    VXLayerGradient* layer = VXLayerGradient::layerWithColor({255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0});
    for (int i = 0; i < 4; ++i) expectCorner(layer->squareColors()[i], {1, 0, 0, 1});
}

TEST_F(ColorLayerTest, CompressedDiagonalGradientReachesTheCorners) {
    VXLayerGradient* layer = VXLayerGradient::layerWithColor({255, 255, 255, 255}, {0, 0, 0, 255}, {1, 0});
    // Along x, u is stretched to (c, 0): the left edge is the pure start colour.
    expectCorner(layer->squareColors()[0], {1, 1, 1, 1});
    expectCorner(layer->squareColors()[1], {0, 0, 0, 1});
    // Unstretched, t = (c + 1) / 2c on the left edge.
    layer->setCompressedInterpolation(false);
    // With c = √2 this is (1.4142 + 1) / 2.8284 ≈ 0.854 of the start colour's red.
    EXPECT_NEAR(layer->squareColors()[0].r, (1.4142135f + 1) / (2 * 1.4142135f), 1e-4);
}

TEST_F(ColorLayerTest, MultiplexShowsOneLayer) {
    VXLayerColor* red = VXLayerColor::layerWithColor({255, 0, 0, 255}, kWidth, kHeight);
    VXLayerColor* blue = VXLayerColor::layerWithColor({0, 0, 255, 255}, kWidth, kHeight);
    // The first layer given is shown, and only it is a child of the multiplex.
    VXLayerMultiplex* multiplex = VXLayerMultiplex::layerWithLayers({red, blue});
    EXPECT_EQ(red->parent(), multiplex);
    multiplex->visit();
    expectPixel(readPixel(5, 5), 255, 0, 0);
    // Switching removes the red layer from the multiplex and adds the blue one.
    multiplex->switchTo(1);
    EXPECT_EQ(red->parent(), nullptr);
    multiplex->visit();
    expectPixel(readPixel(5, 5), 0, 0, 255);
    // Out of range, and a slot given up: ignored.
    multiplex->switchTo(7);
    EXPECT_EQ(multiplex->enabledLayer(), 1u);
    // Switches back to layer 0 and gives up slot 1: blue loses its parent, a later switchTo(1) is
    // ignored, and one child remains.
    multiplex->switchToAndReleaseMe(0);
    EXPECT_EQ(multiplex->enabledLayer(), 0u);
    EXPECT_EQ(blue->parent(), nullptr);
    multiplex->switchTo(1);
    EXPECT_EQ(multiplex->enabledLayer(), 0u);
    EXPECT_EQ(multiplex->childrenCount(), 1u);
}

}  // namespace
