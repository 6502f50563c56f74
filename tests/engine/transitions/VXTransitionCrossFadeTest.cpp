// The game's cross-fade read back on the real GL context: the outgoing snapshot blended over
// the incoming one at the fade's midpoint, the incoming picture at its end, and the incoming
// scene running after it.

// STD
#include <cmath>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXRenderTexture.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXLayerColor.h"
#include "engine/transitions/VXTransitionCrossFade.h"
#include "tests/support/DirectorViewTest.h"

namespace {

constexpr _vxColor4B kRed{255, 0, 0, 255};
constexpr _vxColor4B kBlue{0, 0, 255, 255};

/// A scene filled with one colour; the layer is its only child.
VXScene* sceneOfColour(_vxColor4B colour) {
    VXScene* scene = VXScene::node();
    scene->addChild(VXLayerColor::layerWithColor(colour));
    return scene;
}

void expectPixelNear(_vxColor4B actual, int r, int g, int b, const char* when) {
    EXPECT_NEAR(actual.r, r, 2) << when;
    EXPECT_NEAR(actual.g, g, 2) << when;
    EXPECT_NEAR(actual.b, b, 2) << when;
}

using VXTransitionCrossFadeTest = DirectorViewTest;

TEST_F(VXTransitionCrossFadeTest, FadesTheOutgoingSnapshotOffTheIncomingOne) {
    VXScene* red = sceneOfColour(kRed);
    VXScene* blue = sceneOfColour(kBlue);
    director->runWithScene(red);
    frame();
    VXTransitionCrossFade* fade = VXTransitionCrossFade::transitionWithDuration(0.5, blue);
    director->replaceScene(fade);
    frame();
    // Only the snapshots are seen: a change to a live scene does not show.
    static_cast<VXLayerColor*>(red->children()->objectAtIndex(0))->setColor({0, 255, 0});

    frames(16);  // the fade's first step starts its clock; 15 more are half of 0.5 s
    VXNode* layer = fade->getChildByTag(VX_TRANSITION_FADE_TAG);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->childrenCount(), 2u);
    auto* outgoing = static_cast<VXRenderTexture*>(layer->children()->objectAtIndex(1));
    const int opacity = outgoing->sprite()->opacity();
    EXPECT_NEAR(opacity, 128, 3);
    // The outgoing sprite's colour is premultiplied by its opacity and then blended by its
    // alpha over the incoming picture, which is added in full below it.
    const double a = opacity / 255.0;
    expectPixelNear(screenPixel(160, 240), int(std::lround(255 * a * a)), 0, int(std::lround(255 * (1 - a))),
                    "midpoint");

    frames(15);
    EXPECT_EQ(outgoing->sprite()->opacity(), 0);
    expectPixelNear(screenPixel(160, 240), 0, 0, 255, "end of the fade");
    for (int i = 0; i < 5 && director->runningScene() != blue; ++i) frame();
    EXPECT_EQ(director->runningScene(), blue);
    frame();
    expectPixelNear(screenPixel(160, 240), 0, 0, 255, "the incoming scene itself");
}

// The fade's snapshots outlive the director that made them until the run loop's pass ends, and
// a program may hold a render texture longer: nothing of them may reach the next director's context.
TEST_F(VXTransitionCrossFadeTest, ADirectorEndedMidFadeLeavesTheNextOneRenderTexturesToDrawInto) {
    Ref<VXRenderTexture> held;
    {
        VXAutoreleasePool pass;
        held = VXRenderTexture::renderTextureWithWidth(8, 8);
        director->runWithScene(sceneOfColour(kRed));
        frame();
        director->replaceScene(VXTransitionCrossFade::transitionWithDuration(0.5, sceneOfColour(kBlue)));
        frames(5);
        ASSERT_TRUE(director->runningScene()->isTransitionScene());
        director->end();
        view.reset();
    }
    setUpDirector(1);

    // Window-sized, as the fade's snapshots were.
    const CGSize size = director->winSize();
    VXRenderTexture* texture = VXRenderTexture::renderTextureWithWidth(int32_t(size.width), int32_t(size.height));
    ASSERT_NE(texture, nullptr);
    held.reset();
    VXLayerColor* left = VXLayerColor::layerWithColor({0, 255, 0, 255}, float(size.width / 2), float(size.height));
    texture->beginWithClear(0, 0, 1, 1);
    left->visit();
    texture->end();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const platform::Image image = texture->newCGImage();
    ASSERT_EQ(image.width, uint32_t(size.width));
    ASSERT_EQ(image.height, uint32_t(size.height));
    const auto pixel = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = image.pixels.data() + (size_t(y) * image.width + x) * 4;
        return _vxColor4B{p[0], p[1], p[2], p[3]};
    };
    for (const uint32_t y : {0u, image.height - 1}) {
        expectPixelNear(pixel(0, y), 0, 255, 0, "the layer");
        expectPixelNear(pixel(image.width - 1, y), 0, 0, 255, "the clear colour");
    }
}

}  // namespace
