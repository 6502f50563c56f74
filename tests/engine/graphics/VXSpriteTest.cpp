// Sprites: texture coordinates (plain, rotated, flipped, at content scale 2), trimmed
// offsets, frames, colour with premultiplied alpha, blend rules, and pixels drawn.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "tests/engine/graphics/SpriteTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using sprite_test::SpriteGLTest;
using sprite_test::stripesTexture;

class VXSpriteTest : public SpriteGLTest {};

TEST_F(VXSpriteTest, ShowsAWholeTextureCentredOnItsPosition) {
    VXTexture2D* texture = stripesTexture({{255, 0, 0, 255}}, 16, 16);
    VXSprite* sprite = VXSprite::spriteWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize(), CGSizeMake(16, 16));
    EXPECT_EQ(sprite->anchorPoint(), CGPointMake(0.5, 0.5));
    EXPECT_EQ(sprite->atlasIndex(), kVXSpriteIndexNotInitialized);
    // Premultiplied texture: (ONE, ONE_MINUS_SRC_ALPHA) and the opacity scales the colour.
    EXPECT_EQ(sprite->blendFunc(), (_vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_TRUE(sprite->doesOpacityModifyRGB());
    const _vxV3F_C4B_T2F_Quad q = sprite->quad();
    // Anchored at its centre with no position set, the quad runs from 0 to the full 16 × 16 size,
    // so the top right sits at (16, 16).
    EXPECT_EQ(q.tr.vertices.x, 16);
    EXPECT_EQ(q.tr.vertices.y, 16);
    EXPECT_EQ(q.bl.colors, (_vxColor4B{255, 255, 255, 255}));
}

struct CoordsCase {
    const char* name;
    bool rotated, flipX, flipY;
    float scale;
    // Each corner is given in texels of the 256 × 256 texture and divided by 256 in the check, so
    // whole numbers can be written.
    _vxTex2F bl, br, tl, tr;  // in 256ths
};

using case_name::PrintTo;

class TextureCoords : public SpriteGLTest, public ::testing::WithParamInterface<CoordsCase> {};

TEST_P(TextureCoords, FollowTheRectangleInPixels) {
    const CoordsCase& c = GetParam();
    setContentScale(c.scale);
    VXTexture2D* texture = stripesTexture({{255, 255, 255, 255}}, 256, 256);
    // The pixel rectangle (10, 20, 30, 40) at every scale.
    const CGRect points = CGRectMake(10 / c.scale, 20 / c.scale, 30 / c.scale, 40 / c.scale);
    VXSprite* sprite = VXSprite::node();
    sprite->setTexture(texture);
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    // The untrimmed size is the rectangle's own size, so no offset moves the quad.
    sprite->setTextureRect(points, c.rotated, points.size);
    const _vxV3F_C4B_T2F_Quad q = sprite->quad();
    auto expect = [](const _vxTex2F& actual, const _vxTex2F& expected, const char* corner) {
        EXPECT_FLOAT_EQ(actual.u, expected.u / 256) << corner;
        EXPECT_FLOAT_EQ(actual.v, expected.v / 256) << corner;
    };
    expect(q.bl.texCoords, c.bl, "bl");
    expect(q.br.texCoords, c.br, "br");
    expect(q.tl.texCoords, c.tl, "tl");
    expect(q.tr.texCoords, c.tr, "tr");
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextureCoords,
    ::testing::Values(
        CoordsCase{"plain", false, false, false, 1, {10, 60}, {40, 60}, {10, 20}, {40, 20}},
        CoordsCase{"plainFlipX", false, true, false, 1, {40, 60}, {10, 60}, {40, 20}, {10, 20}},
        CoordsCase{"plainFlipY", false, false, true, 1, {10, 20}, {40, 20}, {10, 60}, {40, 60}},
        CoordsCase{"plainScale2", false, false, false, 2, {10, 60}, {40, 60}, {10, 20}, {40, 20}},
        // Rotated: the width runs down v, the height along u.
        CoordsCase{"rotated", true, false, false, 1, {10, 20}, {10, 50}, {50, 20}, {50, 50}},
        CoordsCase{"rotatedFlipX", true, true, false, 1, {10, 50}, {10, 20}, {50, 50}, {50, 20}},
        CoordsCase{"rotatedFlipY", true, false, true, 1, {50, 20}, {50, 50}, {10, 20}, {10, 50}},
        CoordsCase{"rotatedScale2", true, false, false, 2, {10, 20}, {10, 50}, {50, 20}, {50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VXSpriteTest, TrimmedFramesSitAtTheirOffsetAndFlipIt) {
    struct Case { bool flipX, flipY; CGPoint offsetPosition; };
    const Case cases[] = {{false, false, {4, 2}}, {true, false, {0, 2}}, {false, true, {4, 8}}, {true, true, {0, 8}}};
    VXTexture2D* texture = stripesTexture({{255, 255, 255, 255}}, 64, 64);
    for (const Case& c : cases) {
        // Offset (2, −3) of a 20 × 30 rectangle trimmed from 24 × 40.
        VXSpriteFrame* frame =
            VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 20, 30), false, CGPointMake(2, -3), CGSizeMake(24, 40));
        VXSprite* sprite = VXSprite::spriteWithSpriteFrame(frame);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        EXPECT_EQ(sprite->offsetPosition(), c.offsetPosition) << c.flipX << c.flipY;
        // The content size is the untrimmed 24 × 40, while the quad covers only the 20 × 30
        // rectangle at the offset.
        EXPECT_EQ(sprite->contentSize(), CGSizeMake(24, 40));
        const _vxV3F_C4B_T2F_Quad q = sprite->quad();
        EXPECT_EQ(q.bl.vertices.x, c.offsetPosition.x);
        EXPECT_EQ(q.tr.vertices.y, c.offsetPosition.y + 30);
        EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    }
}

TEST_F(VXSpriteTest, SettingTheSameFlipLeavesTheQuadAlone) {
    VXSprite* sprite = VXSprite::spriteWithTexture(stripesTexture({{255, 255, 255, 255}}, 16, 16));
    sprite->setFlipX(true);
    // Coordinates of another rectangle written by hand: an unchanged flip must not recompute them.
    sprite->setTextureCoords(CGRectMake(0, 0, 8, 8));
    const _vxV3F_C4B_T2F_Quad scribbled = sprite->quad();
    sprite->setFlipX(true);
    EXPECT_EQ(sprite->quad().bl.texCoords.u, scribbled.bl.texCoords.u);
    EXPECT_EQ(sprite->quad().tr.texCoords.v, scribbled.tr.texCoords.v);
}

TEST_F(VXSpriteTest, DisplayFrameAnswersPixelsOfWhatIsShown) {
    setContentScale(2);
    VXTexture2D* texture = stripesTexture({{255, 255, 255, 255}}, 64, 64);
    VXSpriteFrame* shown =
        VXSpriteFrame::frameWithTexture(texture, CGRectMake(10, 20, 30, 40), true, CGPointMake(4, 6), CGSizeMake(34, 50));
    VXSprite* sprite = VXSprite::spriteWithSpriteFrame(shown);
    // The frame answered is checked field by field against the frame shown, and its points are the
    // pixels halved by the content scale 2.
    VXSpriteFrame* answered = sprite->displayFrame();
    EXPECT_EQ(answered->rectInPixels(), CGRectMake(10, 20, 30, 40));
    EXPECT_EQ(answered->rect(), CGRectMake(5, 10, 15, 20));
    EXPECT_TRUE(answered->rotated());
    EXPECT_EQ(answered->offsetInPixels(), CGPointMake(4, 6));
    EXPECT_EQ(answered->originalSizeInPixels(), CGSizeMake(34, 50));
    EXPECT_EQ(answered->texture(), texture);
    EXPECT_TRUE(sprite->isFrameDisplayed(answered));
}

TEST_F(VXSpriteTest, ColourFollowsOpacityByTheAlphaKind) {
    struct Case { bool modify; uint8_t opacity; _vxColor3B colour; _vxColor4B vertex; };
    const Case cases[] = {
        {true, 128, {255, 255, 255}, {128, 128, 128, 128}},
        {true, 255, {255, 128, 0}, {255, 128, 0, 255}},
        {true, 0, {255, 255, 255}, {0, 0, 0, 0}},
        {false, 128, {255, 255, 255}, {255, 255, 255, 128}},
        {true, 51, {200, 100, 10}, {40, 20, 2, 51}},
    };
    for (const Case& c : cases) {
        VXSprite* sprite = VXSprite::spriteWithTexture(stripesTexture({{255, 255, 255, 255}}, 16, 16));
        sprite->setOpacityModifyRGB(c.modify);
        sprite->setColor(c.colour);
        sprite->setOpacity(c.opacity);
        const _vxV3F_C4B_T2F_Quad q = sprite->quad();
        for (const _vxV3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            EXPECT_EQ(v->colors, c.vertex) << int(c.opacity) << " modify " << c.modify;
        }
    }
}

TEST_F(VXSpriteTest, NoTextureOrStraightAlphaBlendsBySourceAlpha) {
    VXSprite* empty = VXSprite::node();
    EXPECT_EQ(empty->texture(), nullptr);
    EXPECT_EQ(empty->textureRect(), CGRectZero);
    const uint8_t pixels[4 * 4 * 4] = {};
    // A texture made here from raw RGBA data gets the source-alpha blend, and its opacity leaves
    // the colour alone.
    Ref<VXTexture2D> straight = vxNew<VXTexture2D>([&](VXTexture2D& t) {
        return t.initWithData(pixels, kVXTexture2DPixelFormat_RGBA8888, 4, 4, CGSizeMake(4, 4));
    });
    VXSprite* sprite = VXSprite::spriteWithTexture(straight.get());
    EXPECT_EQ(sprite->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_FALSE(sprite->doesOpacityModifyRGB());
}

TEST_F(VXSpriteTest, UnknownFrameNameGivesAnEmptySpriteAndAMissingFileNone) {
    VXSprite* sprite = VXSprite::spriteWithSpriteFrameName("nowhere.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->textureRect(), CGRectZero);
    // A missing frame name still gives a sprite with no texture, but a missing image file gives
    // none.
    EXPECT_EQ(VXSprite::spriteWithFile("no-such-image.png"), nullptr);
}

TEST_F(VXSpriteTest, DrawsItsTintedRectangle) {
    // Two stripes: the sprite shows only the white one, tinted orange at half opacity.
    VXTexture2D* texture = stripesTexture({{0, 0, 255, 255}, {255, 255, 255, 255}}, 8, 8);
    VXSprite* sprite = VXSprite::spriteWithTexture(texture, CGRectMake(8, 0, 8, 8));
    sprite->setScale(4);
    sprite->setPosition(CGPointMake(32, 32));
    sprite->setColor({255, 128, 0});
    sprite->setOpacity(128);
    sprite->visit();
    // Premultiplied (128, 64, 0, 128) over opaque black.
    const _vxColor4B inside = readPixel(32, 32);
    EXPECT_NEAR(inside.r, 128, 2);
    EXPECT_NEAR(inside.g, 64, 2);
    EXPECT_NEAR(inside.b, 0, 2);
    // Seventeen pixels from the centre lies just outside the 32-pixel-wide quad, so only the black
    // background is read.
    EXPECT_EQ(readPixel(32 - 17, 32), (_vxColor4B{0, 0, 0, 255}));
    EXPECT_EQ(readPixel(32 + 17, 32), (_vxColor4B{0, 0, 0, 255}));
    EXPECT_EQ(__vxNumberOfDraws > 0, true);
}

TEST_F(VXSpriteTest, AQuadChangedAfterADrawIsDrawnAnew) {
    // The quad lives in a GL buffer between draws: each change must reach it.
    VXTexture2D* texture = stripesTexture({{255, 255, 255, 255}, {255, 255, 255, 255}}, 8, 8);
    VXSprite* sprite = VXSprite::spriteWithTexture(texture);
    sprite->setScale(2);
    sprite->setPosition(CGPointMake(32, 32));
    // Green is set twice in a row, so a colour that is set again unchanged must still draw.
    for (const _vxColor3B colour : {_vxColor3B{255, 0, 0}, _vxColor3B{0, 255, 0}, _vxColor3B{0, 255, 0}}) {
        sprite->setColor(colour);
        sprite->visit();
        EXPECT_EQ(readPixel(32, 32), (_vxColor4B{colour.r, colour.g, colour.b, 255}));
    }
    // The narrower rectangle makes an 8 × 16 quad from 28 to 36; the frame buffer is not cleared
    // between visits, so pixel 38 keeps the previous green.
    sprite->setTextureRect(CGRectMake(0, 0, 4, 8));
    sprite->setColor({0, 0, 255});
    sprite->visit();
    EXPECT_EQ(readPixel(32 + 6, 32), (_vxColor4B{0, 255, 0, 255})) << "outside the narrower quad: the last frame";
    EXPECT_EQ(readPixel(32, 32), (_vxColor4B{0, 0, 255, 255}));
}

TEST_F(VXSpriteTest, DrawsAFlippedRotatedFrameTheRightWayUp) {
    // A 2 × 1 picture (red left, green right) stored rotated: in the texture it is one
    // column, red on top. Shown, red must be on the left again; flipped, on the right.
    platform::Image image;
    image.width = 4;
    image.height = 8;
    image.hasAlpha = true;
    // Rows 0 to 3 are red and rows 4 to 7 green, so the 4 × 8 texture is one column with red above
    // green.
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            image.pixels.insert(image.pixels.end(), {uint8_t(y < 4 ? 255 : 0), uint8_t(y < 4 ? 0 : 255), 0, 255});
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addCGImage(&image, "");
    // Alias parameters keep the samples from mixing red and green at their border, so whole
    // channel values can be compared.
    texture->setAliasTexParameters();
    VXSpriteFrame* frame =
        VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 8, 4), true, CGPointZero, CGSizeMake(8, 4));
    for (bool flip : {false, true}) {
        // The buffer is cleared on each pass so the flipped drawing is not read through the first
        // one.
        glClear(GL_COLOR_BUFFER_BIT);
        VXSprite* sprite = VXSprite::spriteWithSpriteFrame(frame);
        sprite->setScale(4);
        sprite->setPosition(CGPointMake(32, 32));
        sprite->setFlipX(flip);
        sprite->visit();
        const _vxColor4B left = readPixel(32 - 8, 32), right = readPixel(32 + 8, 32);
        EXPECT_EQ(left.r, flip ? 0 : 255) << "flip " << flip;
        EXPECT_EQ(right.g, flip ? 0 : 255) << "flip " << flip;
    }
}

}  // namespace
