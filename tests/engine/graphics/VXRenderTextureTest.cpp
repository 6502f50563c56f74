// Render texture: drawing into it and getting the screen's state back, read-back the right
// way up at content scale 1 and 2, the sprite on screen, auto-draw, saving as PNG and JPEG,
// and the sizes, formats and file names it refuses.

// STD
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/Documents.h"
#include "platform/ImageDecoder.h"

// Vexel
#include "engine/graphics/VXRenderTexture.h"
#include "engine/graphics/VXSprite.h"
#include "engine/base/VXConfiguration.h"
#include "engine/runtime/VXLayerColor.h"
#include "engine/runtime/VXScene.h"
#include "engine/base/vxMatrixStack.h"
#include "tests/support/DirectorViewTest.h"
#include "tests/support/RecordingGrid.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// Opaque colours; the screen checks below expect kBlack where nothing is drawn.
constexpr _vxColor4B kRed{255, 0, 0, 255};
constexpr _vxColor4B kBlue{0, 0, 255, 255};
constexpr _vxColor4B kGreen{0, 255, 0, 255};
constexpr _vxColor4B kBlack{0, 0, 0, 255};

/// The GL state a begin/end pair must give back.
struct ScreenState {
    // A GLint because glGetIntegerv writes it; it is compared against the texture's framebuffer
    // name.
    GLint framebuffer = 0;
    GLint viewport[4] = {};
    GLfloat clearColor[4] = {};
    vxMat4 projection, modelView;

    // Takes a snapshot of the bound framebuffer, the viewport, the clear colour and the tops of
    // both matrix stacks.
    static ScreenState current() {
        ScreenState state;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &state.framebuffer);
        glGetIntegerv(GL_VIEWPORT, state.viewport);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, state.clearColor);
        getMatrix(VX_PROJECTION, &state.projection);
        getMatrix(VX_MODELVIEW, &state.modelView);
        return state;
    }
    // Exact equality: the state must come back unchanged, not merely close.
    void expectEqual(const ScreenState& other, const char* when) const {
        EXPECT_EQ(framebuffer, other.framebuffer) << when;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(viewport[i], other.viewport[i]) << when << ", viewport " << i;
            EXPECT_EQ(clearColor[i], other.clearColor[i]) << when << ", clear colour " << i;
        }
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(projection.mat[i], other.projection.mat[i]) << when << ", projection " << i;
            EXPECT_EQ(modelView.mat[i], other.modelView.mat[i]) << when << ", model-view " << i;
        }
    }
};

_vxColor4B pixelOf(const platform::Image& image, uint32_t x, uint32_t yFromTop) {
    // Rows run top first, four bytes per pixel, tightly packed. Pixel (39, 19) of a 40-wide image
    // starts at byte (19 · 40 + 39) · 4 = 3196.
    const uint8_t* p = image.pixels.data() + (size_t(yFromTop) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Built on DirectorViewTest, which supplies director, view, frame and screenPixel.
class VXRenderTextureTest : public DirectorViewTest {
protected:
    /// A 40 × 20 point texture: blue, with its lower half red.
    VXRenderTexture* twoColourTexture() {
        VXRenderTexture* texture = VXRenderTexture::renderTextureWithWidth(40, 20);
        EXPECT_NE(texture, nullptr);
        // Clears to opaque blue (r 0, g 0, b 1, a 1).
        texture->beginWithClear(0, 0, 1, 1);
        // A 40 × 10 red layer at the origin covers the lower 10 of the 20 points.
        VXLayerColor::layerWithColor(kRed, 40, 10)->visit();
        texture->end();
        return texture;
    }
};

TEST_F(VXRenderTextureTest, BeginAndEndDrawIntoTheTextureAndGiveTheScreensStateBack) {
    VXRenderTexture* texture = VXRenderTexture::renderTextureWithWidth(100, 50);
    ASSERT_NE(texture, nullptr);
    // A clear colour that differs from any colour the texture uses, so a leak of the texture's
    // clearing would show.
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    const ScreenState before = ScreenState::current();

    texture->beginWithClear(0, 0, 0, 1);
    const ScreenState inside = ScreenState::current();
    EXPECT_EQ(inside.framebuffer, GLint(texture->framebuffer()));
    // Inside the pair, the viewport is the texture's 100 × 50.
    EXPECT_EQ(inside.viewport[2], 100);
    EXPECT_EQ(inside.viewport[3], 50);
    EXPECT_EQ(inside.clearColor[2], 0.75f) << "clearing with values leaves the GL clear colour alone";
    texture->end();
    before.expectEqual(ScreenState::current(), "after begin … end");

    // A lone clear, without an explicit begin, must restore the state as well.
    texture->clear(0, 0, 0, 1);
    before.expectEqual(ScreenState::current(), "after clear");

    // Nested, the inner end goes back to the outer texture, the outer end to the screen.
    VXRenderTexture* inner = VXRenderTexture::renderTextureWithWidth(10, 10);
    ASSERT_NE(inner, nullptr);
    // Two begins on the same texture, with a second texture begun and ended inside them.
    texture->begin();
    texture->begin();
    inner->begin();
    inner->end();
    // The inner end restores the outer texture's framebuffer and viewport.
    EXPECT_EQ(ScreenState::current().framebuffer, GLint(texture->framebuffer()));
    EXPECT_EQ(ScreenState::current().viewport[2], 100);
    texture->end();
    EXPECT_EQ(ScreenState::current().framebuffer, GLint(texture->framebuffer())) << "a nested begin keeps its own target";
    texture->end();
    before.expectEqual(ScreenState::current(), "after nested pairs");
    // None of these pairs may leave a GL error behind.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VXRenderTextureTest, AWindowScissorBoxClipsNothingDrawnIntoTheTexture) {
    // A clipping node may have narrowed the window's scissor box around the drawing.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    VXRenderTexture* texture = twoColourTexture();
    ASSERT_NE(texture, nullptr);
    // After the texture has been drawn, the scissor test is still on and its box is still 4 × 4.
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{0, 0, 4, 4}));
    glDisable(GL_SCISSOR_TEST);

    // Reading back the two far corners proves that both the clear and the red layer reached beyond
    // the 4 × 4 box.
    const platform::Image image = texture->newCGImage();
    ASSERT_EQ(image.width, 40u);
    EXPECT_EQ(pixelOf(image, 39, 0), kBlue) << "cleared whole";
    EXPECT_EQ(pixelOf(image, 39, 19), kRed) << "drawn whole";
}

// Runs at content scale 1 and at content scale 2.
class VXRenderTextureScaleTest : public VXRenderTextureTest, public ::testing::WithParamInterface<int> {
protected:
    // Replaces the fixture's set-up with one at the parameter's scale.
    void SetUp() override { setUpDirector(GetParam()); }
};

TEST_P(VXRenderTextureScaleTest, ReadsBackUprightAndShowsUprightOnScreen) {
    const int scale = GetParam();
    VXRenderTexture* texture = twoColourTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->contentSize(), (CGSize{40, 20}));
    // The size in points stays 40 × 20, while the size in pixels doubles at scale 2 to 80 × 40.
    EXPECT_EQ(texture->sprite()->texture()->contentSizeInPixels(), (CGSize{40.0 * scale, 20.0 * scale}));

    const platform::Image image = texture->newCGImage();
    ASSERT_EQ(image.width, uint32_t(40 * scale));
    ASSERT_EQ(image.height, uint32_t(20 * scale));
    EXPECT_EQ(pixelOf(image, 0, 0), kBlue) << "the first row is the top";
    EXPECT_EQ(pixelOf(image, image.width - 1, image.height - 1), kRed);
    // The colour boundary sits at row 10 · scale from the top: at scale 2, row 19 is blue and row
    // 20 is red.
    EXPECT_EQ(pixelOf(image, 0, 10 * scale - 1), kBlue);
    EXPECT_EQ(pixelOf(image, 0, 10 * scale), kRed);
    // The platform image: the same upright pixels at the content scale factor.
    for (const platform::UIImage& uiImage : {texture->getUIImage(), texture->getUIImageFromBuffer()}) {
        EXPECT_EQ(uiImage.scale, scale);
        EXPECT_EQ(uiImage.image.pixels, image.pixels);
    }
    // This call is expected to yield nothing.
    EXPECT_FALSE(texture->getUIImageAsDataFromBuffer(VXImageFormat::PNG));

    // On screen the sprite is centred on the node, the red half below.
    VXScene* scene = VXScene::node();
    texture->setPosition({100, 100});
    scene->addChild(texture);
    director->runWithScene(scene);
    EXPECT_EQ(screenPixel(100 * scale, 95 * scale), kRed);
    EXPECT_EQ(screenPixel(100 * scale, 105 * scale), kBlue);
    EXPECT_EQ(screenPixel(79 * scale, 100 * scale), kBlack);
    EXPECT_EQ(screenPixel(100 * scale, 111 * scale), kBlack);
}

INSTANTIATE_TEST_SUITE_P(ContentScale, VXRenderTextureScaleTest, ::testing::Values(1, 2));

TEST_F(VXRenderTextureTest, AutoDrawRendersTheOtherChildrenIntoTheClearedTextureEveryFrame) {
    VXRenderTexture* texture = VXRenderTexture::renderTextureWithWidth(40, 40);
    ASSERT_NE(texture, nullptr);
    // Auto-draw, with the texture cleared to green on each frame.
    texture->setAutoDraw(true);
    texture->setClearFlags(GL_COLOR_BUFFER_BIT);
    texture->setClearColor({0, 1, 0, 1});
    VXLayerColor* square = VXLayerColor::layerWithColor(kRed, 10, 10);
    // The square is the texture's child, so it is drawn into the texture rather than onto the
    // screen.
    texture->addChild(square);
    texture->setPosition({100, 100});
    // With the sprite hidden the screen shows what the node draws there itself: nothing.
    texture->sprite()->setVisible(false);
    VXScene* scene = VXScene::node();
    scene->addChild(texture);
    director->runWithScene(scene);

    platform::Image image = texture->newCGImage();
    // Of 40 rows counted from the top, row 35 is 4 up from the bottom. It lies inside the 10 × 10
    // square at the origin at x 5, but not at x 25.
    EXPECT_EQ(pixelOf(image, 5, 35), kRed);
    EXPECT_EQ(pixelOf(image, 25, 35), kGreen);
    EXPECT_EQ(screenPixel(105, 105), kBlack) << "the children are not drawn on screen";

    // Moving the square to x 20…30 swaps which of the two samples is red after one frame.
    square->setPosition({20, 0});
    frame();
    image = texture->newCGImage();
    EXPECT_EQ(pixelOf(image, 5, 35), kGreen) << "cleared again before the next drawing";
    EXPECT_EQ(pixelOf(image, 25, 35), kRed);
}

TEST_F(VXRenderTextureTest, SavesPNGAndJPEGIntoTheDocumentsDirectory) {
    TemporaryDirectory documents;
    // Points the documents directory at a fresh temporary directory for this test only. It is
    // reset at the end so that later tests do not write into a directory that no longer exists.
    platform::setDocumentsDirectory(documents.path());
    VXRenderTexture* texture = twoColourTexture();
    ASSERT_NE(texture, nullptr);
    const platform::Image image = texture->newCGImage();

    // PNG is lossless, so the decoded pixels must equal the read-back exactly.
    ASSERT_TRUE(texture->saveToFile("snapshot.png", VXImageFormat::PNG));
    const auto png = platform::decodeImageFile(documents.file("snapshot.png"), 4096);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixels, image.pixels);

    // No format argument here; the result is compared as a lossy image.
    ASSERT_TRUE(texture->saveToFile("snapshot.jpg"));
    const auto jpeg = platform::decodeImageFile(documents.file("snapshot.jpg"), 4096);
    ASSERT_TRUE(jpeg);
    ASSERT_EQ(jpeg->width, 40u);
    ASSERT_EQ(jpeg->height, 20u);
    // Rows 2 and 17 lie well inside the blue and red halves, away from the boundary at row 10
    // where compression blurs. Each channel may differ by up to 8.
    for (const auto& [y, expected] : {std::pair{2u, kBlue}, std::pair{17u, kRed}}) {
        const _vxColor4B got = pixelOf(*jpeg, 20, y);
        EXPECT_NEAR(got.r, expected.r, 8) << "row " << y;
        EXPECT_NEAR(got.g, expected.g, 8) << "row " << y;
        EXPECT_NEAR(got.b, expected.b, 8) << "row " << y;
    }
    platform::setDocumentsDirectory("");
}

TEST_F(VXRenderTextureTest, WritesNothingForAnUnknownFormatOrANameOutsideTheDocumentsDirectory) {
    TemporaryDirectory documents;
    // The documents directory is a subdirectory of the temporary one, so a name escaping through
    // ".." would land in the parent that is checked for emptiness below.
    platform::setDocumentsDirectory(documents.path() + "/documents");
    VXRenderTexture* texture = twoColourTexture();
    ASSERT_NE(texture, nullptr);
    // 2 is cast into VXImageFormat, outside the PNG and JPEG values used elsewhere.
    EXPECT_FALSE(texture->saveToFile("snapshot.gif", static_cast<VXImageFormat>(2)));
    // Empty names, dot entries, relative escapes, nested paths and absolute paths must all be
    // refused.
    for (const char* name : {"", ".", "..", "../escape.png", "sub/snapshot.png", "/tmp/snapshot.png"})
        EXPECT_FALSE(texture->saveToFile(name, VXImageFormat::PNG)) << "'" << name << "'";
    // Nothing at all appeared, not even the documents subdirectory.
    EXPECT_TRUE(std::filesystem::is_empty(documents.path()));
    platform::setDocumentsDirectory("");
}

// Each case tries one size, colour format and depth format. Colour formats that can be drawn into
// are made; the alpha-only and luminance formats are not.
TEST_F(VXRenderTextureTest, RefusesFormatsAndSizesTheGLCannotDrawInto) {
    struct Case {
        const char* name;
        int32_t width, height;
        VXTexture2DPixelFormat format;
        GLuint depth;
        bool made;
    };
    // A width up to the reported maximum must succeed, and one more must fail.
    const int32_t maxSize = VXConfiguration::sharedConfiguration()->maxTextureSize();
    const Case cases[] = {
        {"RGBA8888", 16, 16, kVXTexture2DPixelFormat_RGBA8888, 0, true},
        {"RGB565", 16, 16, kVXTexture2DPixelFormat_RGB565, 0, true},
        {"RGBA4444", 16, 16, kVXTexture2DPixelFormat_RGBA4444, 0, true},
        {"RGB5A1", 16, 16, kVXTexture2DPixelFormat_RGB5A1, 0, true},
        {"depth", 16, 16, kVXTexture2DPixelFormat_RGBA8888, GL_DEPTH_COMPONENT16, true},
        {"depth and stencil", 16, 16, kVXTexture2DPixelFormat_RGBA8888, GL_DEPTH24_STENCIL8_OES, true},
        {"alpha only", 16, 16, kVXTexture2DPixelFormat_A8, 0, false},
        {"luminance", 16, 16, kVXTexture2DPixelFormat_I8, 0, false},
        {"luminance and alpha", 16, 16, kVXTexture2DPixelFormat_AI88, 0, false},
        {"no width", 0, 16, kVXTexture2DPixelFormat_RGBA8888, 0, false},
        {"negative height", 16, -4, kVXTexture2DPixelFormat_RGBA8888, 0, false},
        {"largest", maxSize, 1, kVXTexture2DPixelFormat_RGBA8888, 0, true},
        {"one over the largest", maxSize + 1, 1, kVXTexture2DPixelFormat_RGBA8888, 0, false},
        {"far too large", INT32_MAX, INT32_MAX, kVXTexture2DPixelFormat_RGBA8888, 0, false},
    };
    for (const Case& c : cases) {
        VXRenderTexture* texture = VXRenderTexture::renderTextureWithWidth(c.width, c.height, c.format, c.depth);
        EXPECT_EQ(texture != nullptr, c.made) << c.name;
        // A refusal must not leave a GL error either.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
        // Only made textures that have a depth buffer have attachments to inspect.
        if (!texture || !c.depth) continue;
        GLint stencil = 0;
        // The texture's framebuffer is bound only for the query; the view's default framebuffer is
        // bound again afterwards so that later drawing goes to the screen.
        glBindFramebuffer(GL_FRAMEBUFFER, texture->framebuffer());
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencil);
        glBindFramebuffer(GL_FRAMEBUFFER, view->renderer()->defaultFrameBuffer());
        // A stencil attachment exists only for the combined depth-and-stencil format.
        EXPECT_EQ(stencil, c.depth == GL_DEPTH24_STENCIL8_OES ? GL_RENDERBUFFER : GL_NONE) << c.name;
    }
}

TEST_F(VXRenderTextureTest, AnActiveGridCapturesTheTextureInItsWorldPlace) {
    // The shared grid helper is handed an 8 × 8 texture and the point (11, 22).
    expectVisitDrawsThroughAnActiveGrid(VXRenderTexture::renderTextureWithWidth(8, 8), CGPointMake(11, 22));
}

}  // namespace
