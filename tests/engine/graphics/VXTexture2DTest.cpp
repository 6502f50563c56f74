// Pixel-format tables and conversions, padding and texture coordinates of images,
// uploads of every format drawn and read back, and text rendered to textures.

// STD
#include <limits>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/base/VXException.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/GLTest.h"

namespace {

using texture_test::RenderTarget;

// Each known format maps to its name and its bits per texel. RGB888 counts 32 bits, the same as
// RGBA8888, and the two PVRTC formats count fewer than 8.
TEST(VXTexture2DFormats, NamesAndBitsPerPixel) {
    struct Row { VXTexture2DPixelFormat format; const char* name; uint64_t bits; };
    const Row rows[] = {
        {kVXTexture2DPixelFormat_RGBA8888, "RGBA8888", 32}, {kVXTexture2DPixelFormat_RGB888, "RGB888", 32},
        {kVXTexture2DPixelFormat_RGB565, "RGB565", 16},     {kVXTexture2DPixelFormat_A8, "A8", 8},
        {kVXTexture2DPixelFormat_I8, "I8", 8},              {kVXTexture2DPixelFormat_AI88, "AI88", 16},
        {kVXTexture2DPixelFormat_RGBA4444, "RGBA4444", 16}, {kVXTexture2DPixelFormat_RGB5A1, "RGB5A1", 16},
        {kVXTexture2DPixelFormat_PVRTC4, "PVRTC4", 4},      {kVXTexture2DPixelFormat_PVRTC2, "PVRTC2", 2},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(VXTexture2D::stringForFormat(row.format), row.name);
        EXPECT_EQ(VXTexture2D::bitsPerPixelForFormat(row.format), row.bits) << row.name;
    }
    // Values outside the enumeration, 10 and -1 here, give a null name and the largest uint64_t as
    // their bit count, so a caller can tell an unknown format apart from any real size.
    for (int unknown : {10, -1}) {
        EXPECT_EQ(VXTexture2D::stringForFormat(VXTexture2DPixelFormat(unknown)), nullptr);
        EXPECT_EQ(VXTexture2D::bitsPerPixelForFormat(VXTexture2DPixelFormat(unknown)), std::numeric_limits<uint64_t>::max());
    }
}

// Each row checks all three 16-bit packings. 565 keeps the top 5, 6 and 5 bits of r, g and b, and
// 4444 keeps the top 4 bits of each channel. 5551 keeps the top 5 bits of each colour and sets its
// alpha bit at 128 or more.
TEST(VXTexture2DFormats, SixteenBitConversions) {
    struct Case { uint8_t r, g, b, a; uint16_t rgb565, rgba4444, rgb5a1; };
    const Case cases[] = {
        {255, 255, 255, 255, 0xFFFF, 0xFFFF, 0xFFFF},
        {0, 0, 0, 0, 0x0000, 0x0000, 0x0000},
        // 565 truncates: 7 >> 3 = 0, 3 >> 2 = 0; 8 >> 3 = 1, 4 >> 2 = 1.
        {7, 3, 7, 255, 0x0000, 0x000F, 0x0001},
        {8, 4, 8, 255, 0x0821, 0x000F, 0x0803},
        // Alpha 127 clears the whole 5551 pixel; 128 keeps the colour with the alpha bit.
        {255, 0, 0, 127, 0xF800, 0xF007, 0x0000},
        {255, 0, 0, 128, 0xF800, 0xF008, 0xF801},
        {0x12, 0x34, 0x56, 0x78, 0x11AA, 0x1357, 0x0000},
    };
    // For the row (8, 4, 8, 255) the packings work out as follows: 565 is (8>>3)<<11 | (4>>2)<<5 |
    // (8>>3) = 0x0821. 4444 is 0x000F, because only alpha survives the shift by 4. 5551 is 0x0800
    // | (8>>3)<<1 | 1 = 0x0803.
    for (const Case& c : cases) {
        EXPECT_EQ(vxPixelConversion::toRGB565(c.r, c.g, c.b), c.rgb565);
        EXPECT_EQ(vxPixelConversion::toRGBA4444(c.r, c.g, c.b, c.a), c.rgba4444);
        EXPECT_EQ(vxPixelConversion::toRGB5A1(c.r, c.g, c.b, c.a), c.rgb5a1);
    }
}

// Two RGBA8888 pixels go in. RGB888 drops each fourth byte, leaving 6 bytes. A8 keeps only the
// alpha bytes, 4 and 8. A 16-bit format gives 2 bytes per pixel.
TEST(VXTexture2DFormats, BufferConversionsAndRefusedFormats) {
    const uint8_t rgba[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(vxPixelConversion::fromRGBA8888(rgba, 2, kVXTexture2DPixelFormat_RGB888),
              (std::vector<uint8_t>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(vxPixelConversion::fromRGBA8888(rgba, 2, kVXTexture2DPixelFormat_A8), (std::vector<uint8_t>{4, 8}));
    EXPECT_EQ(vxPixelConversion::fromRGBA8888(rgba, 2, kVXTexture2DPixelFormat_RGBA4444).size(), 4u);
    // These formats have no conversion from RGBA8888, so the call throws VXException instead of
    // returning a buffer.
    for (auto format : {kVXTexture2DPixelFormat_I8, kVXTexture2DPixelFormat_AI88, kVXTexture2DPixelFormat_PVRTC4})
        EXPECT_THROW(vxPixelConversion::fromRGBA8888(rgba, 2, format), VXException);
}

// Each test starts with an empty shader cache, so the program counts and programForKey results
// begin fresh.
class VXTexture2DGL : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VXShaderCache::purgeSharedShaderCache();
    }
    void TearDown() override {
        // The default alpha format is a static setting that the image tests change. Restoring it
        // here keeps one test's choice from reaching the next.
        VXTexture2D::setDefaultAlphaPixelFormat(kVXTexture2DPixelFormat_RGBA8888);
        VXShaderCache::purgeSharedShaderCache();
        glStateInvalidate();  // also frees this thread's matrix stacks
    }

    // The pixels are handed over as four bytes per pixel even when alpha is false, as the
    // padded-image test shows.
    static platform::Image image(uint32_t width, uint32_t height, bool alpha, std::vector<uint8_t> pixels) {
        platform::Image img;
        img.width = width;
        img.height = height;
        img.hasAlpha = alpha;
        img.pixels = std::move(pixels);
        return img;
    }
    // The resolution type 3 comes back from resolutionType(). When init returns false, vxNew
    // yields a null Ref, which the failure tests check.
    static Ref<VXTexture2D> fromImage(const platform::Image& img) {
        return vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithCGImage(&img, 3); });
    }
};

// Making a texture adds no GL program. Only drawAtPoint makes the cache build the PositionTexture
// program, exactly one more.
TEST_F(VXTexture2DGL, ATextureBuildsItsOwnDrawingProgramOnlyWhenItDrawsItself) {
    const int before = programsInGL();
    Ref<VXTexture2D> texture = fromImage(image(2, 2, true, std::vector<uint8_t>(16, 255)));
    ASSERT_TRUE(texture);
    EXPECT_EQ(programsInGL(), before) << "sprites draw textures with their own program";
    texture->drawAtPoint({0, 0});
    EXPECT_EQ(programsInGL(), before + 1);
    EXPECT_EQ(texture->shaderProgram(), VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTexture));
    // A program set by hand, even a null one, is kept. The getter does not fall back to the cached
    // program afterwards.
    texture->setShaderProgram(nullptr);
    EXPECT_EQ(texture->shaderProgram(), nullptr) << "a program set, even none, is kept";
}

// Each raw format is uploaded as 2×2 texels and drawn over the whole viewport, and the centre
// pixel is compared. The tolerance follows the channel depth: 0 for 8-bit channels, 8 for 5- and
// 6-bit channels, and 17 for 4-bit channels. A8 draws as black with alpha 128, and AI88 as grey
// 200 with alpha 128.
TEST_F(VXTexture2DGL, EachRawFormatUploadsAndDraws) {
    struct Case { VXTexture2DPixelFormat format; std::vector<uint8_t> texel; _vxColor4B expected; int tolerance; };
    // This copies one texel four times for the 2×2 upload.
    auto repeat = [](std::vector<uint8_t> texel) {
        std::vector<uint8_t> all;
        for (int i = 0; i < 4; ++i) all.insert(all.end(), texel.begin(), texel.end());
        return all;
    };
    // This lays a packed 16-bit texel out low byte first.
    auto bytes16 = [](uint16_t v) { return std::vector<uint8_t>{uint8_t(v & 0xFF), uint8_t(v >> 8)}; };
    const Case cases[] = {
        {kVXTexture2DPixelFormat_RGBA8888, {200, 100, 50, 255}, {200, 100, 50, 255}, 0},
        {kVXTexture2DPixelFormat_RGB888, {200, 100, 50}, {200, 100, 50, 255}, 0},
        {kVXTexture2DPixelFormat_RGB565, bytes16(vxPixelConversion::toRGB565(200, 100, 50)), {200, 100, 50, 255}, 8},
        {kVXTexture2DPixelFormat_A8, {128}, {0, 0, 0, 128}, 0},
        {kVXTexture2DPixelFormat_AI88, {200, 128}, {200, 200, 200, 128}, 0},
        {kVXTexture2DPixelFormat_RGBA4444, bytes16(vxPixelConversion::toRGBA4444(200, 100, 50, 255)), {200, 100, 50, 255}, 17},
        {kVXTexture2DPixelFormat_RGB5A1, bytes16(vxPixelConversion::toRGB5A1(200, 100, 50, 255)), {200, 100, 50, 255}, 8},
    };
    RenderTarget target(kWidth, kHeight);
    for (const Case& c : cases) {
        // 2×2 texels: RGB888 rows are 6 bytes, which a 4-byte unpack alignment would overrun.
        const std::vector<uint8_t> data = repeat(c.texel);
        Ref<VXTexture2D> texture = vxNew<VXTexture2D>(
            [&](VXTexture2D& t) { return t.initWithData(data.data(), c.format, 2, 2, CGSizeMake(2, 2)); });
        ASSERT_TRUE(texture);
        // A GL error here would show an upload that GL rejected even though init returned true.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << texture->stringForFormat();
        target.clear();
        texture_test::drawFullViewport(texture);
        const _vxColor4B p = target.pixel(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(p.r, c.expected.r, c.tolerance) << texture->stringForFormat();
        EXPECT_NEAR(p.g, c.expected.g, c.tolerance) << texture->stringForFormat();
        EXPECT_NEAR(p.b, c.expected.b, c.tolerance) << texture->stringForFormat();
        EXPECT_NEAR(p.a, c.expected.a, c.tolerance) << texture->stringForFormat();
        // The content is 2 wide in 2 texels, so maxS is 2/2 = 1.
        EXPECT_FLOAT_EQ(texture->maxS(), 1.0f);
    }
}

// Dropping the first RGBA8888 2×2 texture frees its GL name. An AI88 upload of another width must
// not take that name, but the next RGBA8888 2×2 upload does. Drawing it must show blue, proving
// the old red texels were replaced.
TEST_F(VXTexture2DGL, AFreedTexturesStorageServesTheNextUploadOfItsSizeAndFormat) {
    const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const std::vector<uint8_t> blue = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    const auto upload = [](const std::vector<uint8_t>& pixels, VXTexture2DPixelFormat format, uint64_t width) {
        return vxNew<VXTexture2D>([&](VXTexture2D& t) {
            return t.initWithData(pixels.data(), format, width, 2, CGSizeMake(double(width), 2));
        });
    };
    GLuint freed = 0;
    {
        Ref<VXTexture2D> first = upload(red, kVXTexture2DPixelFormat_RGBA8888, 2);
        // The name is read while the Ref is alive; the Ref is released at the closing brace.
        freed = first->name();
    }
    // The red vector is 16 bytes, which makes exactly 4×2 AI88 texels of 2 bytes each.
    Ref<VXTexture2D> otherFormat = upload(red, kVXTexture2DPixelFormat_AI88, 4);
    EXPECT_NE(otherFormat->name(), freed);
    Ref<VXTexture2D> second = upload(blue, kVXTexture2DPixelFormat_RGBA8888, 2);
    EXPECT_EQ(second->name(), freed);
    RenderTarget target(kWidth, kHeight);
    target.clear();
    texture_test::drawFullViewport(second);
    EXPECT_EQ(target.pixel(kWidth / 2, kHeight / 2), (_vxColor4B{0, 0, 255, 255})) << "the new pixels, not the old";
}

// A texture kept past its context (held by a node after the director ended) is freed under the
// next one, whose names start over: its name is neither deleted there nor handed to a new upload.
TEST_F(VXTexture2DGL, ATextureOfAnEndedContextLeavesTheNextContextsNamesAlone) {
    const std::vector<uint8_t> pixels(2 * 2 * 4, 255);
    const auto upload = [&] {
        return vxNew<VXTexture2D>(
            [&](VXTexture2D& t) { return t.initWithData(pixels.data(), kVXTexture2DPixelFormat_RGBA8888, 2, 2, CGSizeMake(2, 2)); });
    };
    // This texture belongs to the first context and is still held when that context is replaced.
    Ref<VXTexture2D> old = upload();
    // What the director's end does before its context goes: the old program stays with the texture.
    VXShaderCache::purgeSharedShaderCache();
    platform::GLWindow::clearCurrent();  // unshared: a context of its own
    auto next = platform::GLWindow::create({.title = "next", .width = kWidth, .height = kHeight, .hidden = true});
    ASSERT_NE(next, nullptr);
    // This drops the GL state cached for the old context, so binds in the new context are not
    // skipped as already done.
    glStateInvalidate();
    window_ = std::move(next);

    Ref<VXTexture2D> current = upload();
    // The rest of the test means something only if the new context starts handing out the same
    // name again, so the test stops here otherwise.
    ASSERT_EQ(current->name(), old->name()) << "the new context hands out the same name again";
    // Releasing the old texture must leave the current context's texture of the same name in
    // place.
    old.reset();
    EXPECT_TRUE(glIsTexture(current->name())) << "the old texture deleted its namesake";
    // The released name must not be handed to the next upload either.
    Ref<VXTexture2D> another = upload();
    EXPECT_NE(another->name(), current->name()) << "the old name was recycled";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The raw upload refuses I8, PVRTC4 and the out-of-range value 12 by throwing, not by returning
// false.
TEST_F(VXTexture2DGL, RawUploadRefusesFormatsItCannotUpload) {
    const uint8_t data[16] = {};
    for (auto format : {kVXTexture2DPixelFormat_I8, kVXTexture2DPixelFormat_PVRTC4, VXTexture2DPixelFormat(12)})
        EXPECT_THROW(vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithData(data, format, 2, 2, CGSizeMake(2, 2)); }),
                     VXException);
}

// Each case sets the default alpha format, loads a 3- or 5-wide, 2-high image, and checks the
// chosen format, the padded width and the texture coordinates. For example, three RGB565 pixels
// pad to 4, giving maxS 3/4 = 0.75. RGBA8888 and RGB888 keep their widths of 3 and 5, and RGB5A1
// pads 5 to 6.
TEST_F(VXTexture2DGL, ImageFormatChoicePaddingAndCoordinates) {
    struct Case {
        VXTexture2DPixelFormat defaultFormat;
        uint32_t width;
        bool alpha;
        VXTexture2DPixelFormat format;
        uint64_t pixelsWide;
        bool premultiplied;
    };
    const Case cases[] = {
        // No alpha while the default is RGBA4444: RGB565, not premultiplied; 3 pixels pad to 4.
        {kVXTexture2DPixelFormat_RGBA4444, 3, false, kVXTexture2DPixelFormat_RGB565, 4, false},
        {kVXTexture2DPixelFormat_RGBA4444, 3, true, kVXTexture2DPixelFormat_RGBA4444, 4, true},
        {kVXTexture2DPixelFormat_RGBA8888, 3, false, kVXTexture2DPixelFormat_RGBA8888, 3, false},
        {kVXTexture2DPixelFormat_RGBA8888, 5, true, kVXTexture2DPixelFormat_RGBA8888, 5, true},
        {kVXTexture2DPixelFormat_RGB5A1, 5, true, kVXTexture2DPixelFormat_RGB5A1, 6, true},
        {kVXTexture2DPixelFormat_RGB888, 5, true, kVXTexture2DPixelFormat_RGB888, 5, true},
    };
    for (const Case& c : cases) {
        // TearDown undoes this static setting.
        VXTexture2D::setDefaultAlphaPixelFormat(c.defaultFormat);
        // The image is given four bytes of 200 per pixel, whatever its alpha flag.
        auto img = image(c.width, 2, c.alpha, std::vector<uint8_t>(c.width * 2 * 4, 200));
        Ref<VXTexture2D> texture = fromImage(img);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->pixelFormat(), c.format);
        EXPECT_EQ(texture->pixelsWide(), c.pixelsWide);
        // maxS is content width over padded width, for example 5/6 for the RGB5A1 case. Rows are
        // never padded, so maxT stays 1.
        EXPECT_FLOAT_EQ(texture->maxS(), float(double(c.width) / double(c.pixelsWide)));
        EXPECT_FLOAT_EQ(texture->maxT(), 1.0f);
        EXPECT_EQ(texture->hasPremultipliedAlpha(), c.premultiplied);
        EXPECT_EQ(texture->resolutionType(), 3);
        EXPECT_EQ(texture->contentSizeInPixels().width, c.width);
    }
    // A mask becomes A8 whatever the default; 5 pixels pad to 8.
    auto mask = image(5, 1, true, std::vector<uint8_t>(5 * 4, 255));
    // An image without a colour space is taken as a mask and becomes A8 whatever the default. Its
    // 5 pixels pad to 8.
    mask.hasColorSpace = false;
    Ref<VXTexture2D> texture = fromImage(mask);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelFormat(), kVXTexture2DPixelFormat_A8);
    EXPECT_EQ(texture->pixelsWide(), 8u);
    // Formats the image loader cannot draw throw.
    VXTexture2D::setDefaultAlphaPixelFormat(kVXTexture2DPixelFormat_AI88);
    auto withAlpha = image(2, 2, true, std::vector<uint8_t>(16, 1));
    // With AI88 as the default, an image with alpha cannot be loaded and the load throws.
    EXPECT_THROW(fromImage(withAlpha), VXException);
}

TEST_F(VXTexture2DGL, PaddedImageDrawsOnlyItsContent) {
    // Red, green, blue in a 3-pixel RGB565 image padded to 4: maxS hides the pad column.
    VXTexture2D::setDefaultAlphaPixelFormat(kVXTexture2DPixelFormat_RGB565);
    auto img = image(3, 1, false, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});
    Ref<VXTexture2D> texture = fromImage(img);
    ASSERT_TRUE(texture);
    EXPECT_FLOAT_EQ(texture->maxS(), 0.75f);
    // Nearest filtering makes each sampled pixel one exact texel rather than a blend, which the
    // exact colour checks need.
    texture->setAliasTexParameters();
    RenderTarget target(kWidth, kHeight);
    texture_test::drawFullViewport(texture);
    // The three sample points lie along row 32, at x = 4, 32 and 60. They are expected to show
    // red, green and blue; the pad column must not appear.
    const _vxColor4B left = target.pixel(4, 32), middle = target.pixel(32, 32), right = target.pixel(60, 32);
    EXPECT_EQ(left, (_vxColor4B{255, 0, 0, 255}));
    EXPECT_EQ(middle, (_vxColor4B{0, 255, 0, 255}));
    EXPECT_EQ(right, (_vxColor4B{0, 0, 255, 255}));
}

// An image one pixel wider than GL_MAX_TEXTURE_SIZE makes init return false, so vxNew yields a
// null Ref. A null image pointer fails the same way.
TEST_F(VXTexture2DGL, ImagesLargerThanTheMaximumFail) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    platform::Image wide;
    wide.width = uint32_t(maxSize) + 1;
    wide.height = 1;
    wide.pixels.assign(size_t(wide.width) * 4, 0);
    EXPECT_FALSE(fromImage(wide));
    EXPECT_FALSE(vxNew<VXTexture2D>([](VXTexture2D& t) { return t.initWithCGImage(nullptr, 0); }));
}

// Text without colour settings becomes an AI88 texture that is not premultiplied. Its 60×30
// content sits in 64×32 texels.
TEST_F(VXTexture2DGL, PlainTextIsWhiteAI88) {
    Ref<VXTexture2D> texture = vxNew<VXTexture2D>([](VXTexture2D& t) {
        return t.initWithString("Hi", "DejaVu Sans", 24, CGSizeMake(60, 30), kVXTextAlignmentCenter,
                                kVXVerticalTextAlignmentCenter);
    });
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelFormat(), kVXTexture2DPixelFormat_AI88);
    EXPECT_EQ(texture->pixelsWide(), 64u);
    EXPECT_EQ(texture->pixelsHigh(), 32u);
    EXPECT_EQ(texture->contentSizeInPixels(), CGSizeMake(60, 30));
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    RenderTarget target(kWidth, kHeight);
    texture_test::drawFullViewport(texture);
    int inked = 0;
    // Every pixel of the target must have red at 255, and more than 50 must have alpha above 128,
    // so the glyphs must cover some area.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const _vxColor4B p = target.pixel(x, y);
            EXPECT_EQ(p.r, 255);
            inked += p.a > 128;
        }
    EXPECT_GT(inked, 50);
    // An unknown font family makes init fail instead of falling back to another font.
    EXPECT_FALSE(vxNew<VXTexture2D>([](VXTexture2D& t) { return t.initWithString("x", "No Such Family Anywhere", 12); }));
}

TEST_F(VXTexture2DGL, TextWithoutDimensionsIsMeasured) {
    auto font = platform::Font::named("DejaVu Sans", 20);
    const CGSize measured = platform::measureText("Score", *font, CGSizeZero, platform::LineBreakMode::WordWrap);
    VXTextDefinition definition;
    definition.fontName = "DejaVu Sans";
    definition.fontSize = 20;
    // Because one side is zero, the texture takes the measured text size rather than 100 wide.
    definition.dimensions = CGSizeMake(100, 0);  // one zero side counts as no dimensions
    Ref<VXTexture2D> texture = vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithString("Score", definition); });
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->contentSizeInPixels(), measured);
    // The texel width here equals the measured width exactly, with no extra padding.
    EXPECT_EQ(texture->pixelsWide(), uint64_t(measured.width));
}

// In these cases the stroke and the shadow enlarge the colour bitmap beyond the measured text. A
// stroke of 2.3 adds 3 on each axis. A shadow adds the size of its offset whatever its sign. With
// both, each axis takes the larger pad, for example 5 and 5 for stroke 5 and offset (2, -1).
TEST_F(VXTexture2DGL, StrokeAndShadowPadTheColourBitmap) {
    auto font = platform::Font::named("DejaVu Sans", 20);
    const CGSize measured = platform::measureText("Go", *font, CGSizeZero, platform::LineBreakMode::WordWrap);
    struct Case { bool stroke; float strokeSize; bool shadow; CGSize offset; int padX, padY; };
    const Case cases[] = {
        {true, 2.3f, false, {}, 3, 3},
        {false, 0, true, {-4, -6}, 4, 6},
        {false, 0, true, {4, 6}, 4, 6},
        {true, 5, true, {2, -1}, 5, 5},
    };
    for (const Case& c : cases) {
        VXTextDefinition definition;
        definition.fontName = "DejaVu Sans";
        definition.fontSize = 20;
        definition.fontFillColor = {255, 0, 0};
        definition.stroke = {c.stroke, {0, 0, 255}, c.strokeSize};
        definition.shadow = {c.shadow, c.offset, 0, 1};
        Ref<VXTexture2D> texture = vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithString("Go", definition); });
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->pixelFormat(), kVXTexture2DPixelFormat_RGBA8888);
        EXPECT_EQ(texture->pixelsWide(), uint64_t(measured.width) + c.padX);
        EXPECT_EQ(texture->pixelsHigh(), uint64_t(measured.height) + c.padY);
        // The content size covers the whole bitmap, padding included.
        EXPECT_EQ(texture->contentSizeInPixels(), CGSizeMake(texture->pixelsWide(), texture->pixelsHigh()));
        // The pixels are premultiplied, and the flag says so.
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        // Premultiplied pixels never have a colour channel above their alpha, so every texel is
        // checked for that.
        const auto texels = texture_test::readTexture(texture);
        for (size_t i = 0; i < texels.size(); i += 4)
            for (int k = 0; k < 3; ++k) ASSERT_LE(texels[i + k], texels[i + 3]);
    }
}

// The data is 2×2 with content 1×2, so the coordinates are 1/2 = 0.50 and 2/2 = 1.00.
TEST_F(VXTexture2DGL, DescriptionAndParameters) {
    const uint8_t data[16] = {};
    Ref<VXTexture2D> texture = vxNew<VXTexture2D>(
        [&](VXTexture2D& t) { return t.initWithData(data, kVXTexture2DPixelFormat_RGBA8888, 2, 2, CGSizeMake(1, 2)); });
    ASSERT_TRUE(texture);
    const std::string text = texture->description();
    EXPECT_NE(text.find("| Dimensions = 2x2 | Pixel format = RGBA8888 | Coordinates = (0.50, 1.00)>"), std::string::npos) << text;
    texture->generateMipmap();
    EXPECT_TRUE(texture->hasMipmaps());
    // Once mipmaps exist, the alias parameters choose the nearest-mipmap filter. The texture is
    // read back through GL_TEXTURE_2D, which relies on it still being bound.
    texture->setAliasTexParameters();
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
