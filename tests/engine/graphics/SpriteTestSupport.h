#pragma once
// Header-only helpers of the sprite tests: a drawing fixture whose points are the
// window's pixels, textures of solid colour stripes, and the batch node's invariants.

// STD
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXAnimationCache.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/ImageDecoder.h"
#include "tests/support/PixelGLTest.h"

namespace sprite_test {

/// A real GL context, an orthographic projection of one point per pixel, cleared to opaque black.
class SpriteGLTest : public PixelGLTest {
protected:
    /// Sets the process's content scale factor through the director, which also loads its own
    /// projection: the pixel projection of the test window is put back.
    void setContentScale(float factor) {
        static_cast<VXDirectorIOS*>(VXDirector::sharedDirector())->setContentScaleFactor(factor);
        loadPixelProjection(kWidth, kHeight);
    }
    void TearDown() override {
        VXAnimationCache::purgeSharedAnimationCache();
        VXSpriteFrameCache::purgeSharedSpriteFrameCache();
        PixelGLTest::TearDown();
    }
};

using ::stripesTexture;

/// The tags of the batch's descendants in atlas order, as "1 2 3".
inline std::string atlasOrder(VXSpriteBatchNode* batch) {
    std::string order;
    for (VXObject* object : *batch->descendants()) {
        if (!order.empty()) order += ' ';
        order += std::to_string(static_cast<VXSprite*>(object)->tag());
    }
    return order;
}

/// The tags of the subtree in drawing order (negative z before the node), as atlasOrder writes them.
inline void drawingOrder(VXNode* node, bool isBatch, std::string* order) {
    VXArray* children = node->children();
    const uint64_t count = children ? children->count() : 0;
    uint64_t i = 0;
    for (; i < count && static_cast<VXNode*>(children->objectAtIndex(i))->zOrder() < 0; ++i)
        drawingOrder(static_cast<VXNode*>(children->objectAtIndex(i)), false, order);
    if (!isBatch) *order += (order->empty() ? "" : " ") + std::to_string(node->tag());
    for (; i < count; ++i) drawingOrder(static_cast<VXNode*>(children->objectAtIndex(i)), false, order);
}

/// Each descendant's atlas index is its position, the atlas holds one quad each.
inline void expectIndicesArePositions(VXSpriteBatchNode* batch) {
    VXArray* descendants = batch->descendants();
    for (uint64_t i = 0; i < descendants->count(); ++i)
        EXPECT_EQ(static_cast<VXSprite*>(descendants->objectAtIndex(i))->atlasIndex(), i) << "position " << i;
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), descendants->count());
}

}  // namespace sprite_test
