// The game's cross-fade read back on the real GL context: the outgoing snapshot blended over
// the incoming one at the fade's midpoint, the incoming picture at its end, and the incoming
// scene running after it.

// STD
#include <cmath>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXRenderTexture.h"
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

}  // namespace
