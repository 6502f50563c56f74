// GoogleTest
#include <gtest/gtest.h>

// STD
#include <vector>

// OpenGL ES 3 for the renderbuffer queries.
#include "platform/GLExtensions.h"

// Platform
#include "platform/Application.h"
#include "platform/GLWindow.h"
#include "platform/MainScreen.h"

// Vexel
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXGLView.h"
#include "engine/runtime/VXLayerColor.h"
#include "engine/runtime/VXScene.h"

namespace {

/// Records what reaches it, to check the view's forwarding.
class RecordingTouchDelegate : public VXTouchDelegate {
public:
    // Each handler records the size of the set it was given, so calls holds one entry per
    // forwarded call, in order.
    void touchesBegan(const platform::TouchSet& t, const platform::TouchEvent*) override { calls.push_back(t.size()); }
    void touchesMoved(const platform::TouchSet& t, const platform::TouchEvent*) override { calls.push_back(t.size()); }
    void touchesEnded(const platform::TouchSet& t, const platform::TouchEvent*) override { calls.push_back(t.size()); }
    void touchesCancelled(const platform::TouchSet& t, const platform::TouchEvent*) override { calls.push_back(t.size()); }
    std::vector<size_t> calls;
};

/// Views on a real GL ES context (SDL's offscreen driver in CI), on the default tall phone.
class VXGLViewTest : public ::testing::Test {
protected:
    // setProfile is static and one test switches to a scale-one profile, so each test starts again
    // from the default profile.
    void SetUp() override { platform::MainScreen::setProfile(platform::DeviceProfile::defaultProfile()); }
    // Drops the shared director, so the next test gets a fresh one.
    void TearDown() override { VXDirector::purgeSharedDirector(); }

    // Defaults: RGB565 colour, no depth buffer, no multisampling.
    static VXGLView* makeView(const char* format = kEAGLColorFormatRGB565, uint32_t depth = 0, bool multisampling = false,
                              uint32_t samples = 0) {
        VXGLView* view = VXGLView::viewWithFrame(platform::MainScreen::bounds(), format, depth, false, nullptr,
                                                 multisampling, samples);
        // EXPECT rather than ASSERT, since ASSERT works only in functions returning void; callers
        // assert on the returned pointer.
        EXPECT_NE(view, nullptr) << "no OpenGL ES context (is SDL_VIDEODRIVER=offscreen set?)";
        return view;
    }

    static GLint attachment(GLenum point) {
        GLint name = 0;
        // Reads the name of the object attached at point in the currently bound framebuffer; 0
        // when nothing is attached there.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return name;
    }

    static GLint colorFormatOf(GLuint renderbuffer) {
        GLint format = 0;
        // Binds the renderbuffer first, because the format query reads whatever is bound; it stays
        // bound afterwards.
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
        return format;
    }
};

TEST_F(VXGLViewTest, LayoutSizesTheDrawableToBoundsTimesScaleAndReshapesTheDirector) {
    VXGLView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->setContentScaleFactor(2);
    view->layoutSubviews();
    // The default profile is 375 × 667 points; at scale 2 the drawable is 750 × 1334 pixels, and
    // the renderer's backing takes the same size.
    EXPECT_EQ(view->surfaceSize(), (CGSize{750, 1334}));
    EXPECT_EQ(view->renderer()->backingSize(), (CGSize{750, 1334}));
    EXPECT_EQ(colorFormatOf(view->renderer()->colorRenderBuffer()), GL_RGB565);
}

TEST_F(VXGLViewTest, ColourFormatNamesMapToRenderbufferFormats) {
    EXPECT_EQ(VXGLView::convertPixelFormat("EAGLColorFormat565"), uint32_t(GL_RGB565));
    EXPECT_EQ(VXGLView::convertPixelFormat(kEAGLColorFormatRGBA8), uint32_t(GL_RGBA8_OES));
    // A name the conversion does not recognise gets RGBA8.
    EXPECT_EQ(VXGLView::convertPixelFormat("anything"), uint32_t(GL_RGBA8_OES));
}

TEST_F(VXGLViewTest, DepthStencilIsAttachedAsBothAndSurvivesASecondLayout) {
    struct Case { uint32_t depth; bool stencil; };
    // A packed depth-stencil format is attached at both points, while a depth-only format leaves
    // the stencil point empty.
    for (const Case c : {Case{GL_DEPTH24_STENCIL8_OES, true}, Case{GL_DEPTH_COMPONENT16, false}}) {
        VXGLView* view = makeView(kEAGLColorFormatRGBA8, c.depth);
        ASSERT_NE(view, nullptr);
        view->layoutSubviews();
        const GLuint depth = view->renderer()->depthBuffer();
        ASSERT_NE(depth, 0u);
        EXPECT_EQ(attachment(GL_DEPTH_ATTACHMENT), GLint(depth));
        EXPECT_EQ(attachment(GL_STENCIL_ATTACHMENT), c.stencil ? GLint(depth) : 0);
        // A second layout must keep the same depth buffer name, and the two layouts must leave no
        // GL error.
        view->layoutSubviews();
        EXPECT_EQ(view->renderer()->depthBuffer(), depth) << "the same depth buffer serves every resize";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(VXGLViewTest, MultisamplingUsesAtMostTheAllowedSamplesAndReplacesItsColourBufferOnLayout) {
    GLint maxSamples = 0;
    {
        // A hidden 1 × 1 window gives a current context in which to read GL_MAX_SAMPLES; it is
        // destroyed at the end of the block.
        auto probe = platform::GLWindow::create({.width = 1, .height = 1, .hidden = true});
        ASSERT_NE(probe, nullptr);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    }
    // Asks for four samples more than allowed; the renderer clamps the request to the maximum.
    VXGLView* view = makeView(kEAGLColorFormatRGBA8, 0, true, uint32_t(maxSamples) + 4);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->renderer()->samplesToUse(), uint32_t(maxSamples));
    view->layoutSubviews();
    const GLuint first = view->renderer()->msaaColorBuffer();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(colorFormatOf(first), GL_RGBA8);
    // A second layout replaces the multisample colour buffer, so the first name must no longer be
    // a renderbuffer.
    view->layoutSubviews();
    EXPECT_NE(view->renderer()->msaaColorBuffer(), 0u);
    EXPECT_FALSE(glIsRenderbuffer(first)) << "the old multisample colour buffer is deleted";

    // A frame cleared in the multisample buffer arrives resolved in the drawable.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view->swapBuffers();
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = view->readPixels(width, height);
    ASSERT_FALSE(pixels.empty());
    // The readback is RGBA, so byte 1 is the green of the clear colour and byte 0 its zero red.
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[0], 0);
}

TEST_F(VXGLViewTest, TurningMultisamplingOnWithoutItsFramebufferIsIgnored) {
    VXGLView* view = makeView();
    ASSERT_NE(view, nullptr);
    // The view was made without multisampling, so turning it on afterwards leaves the flag off.
    view->setMultiSampling(true);
    EXPECT_FALSE(view->multiSampling());
}

TEST_F(VXGLViewTest, TouchesGoToTheDelegateOrAreDropped) {
    VXGLView* view = makeView();
    ASSERT_NE(view, nullptr);
    platform::Touch* none = nullptr;
    // A set holding one null pointer: only its size reaches the delegate.
    const platform::TouchSet touches{none};
    const platform::TouchEvent event{0, &touches};
    view->handleTouches(platform::TouchPhase::Began, touches, event);  // no delegate: dropped
    RecordingTouchDelegate delegate;
    view->setTouchDelegate(&delegate);
    for (auto phase : {platform::TouchPhase::Began, platform::TouchPhase::Moved, platform::TouchPhase::Ended,
                       platform::TouchPhase::Cancelled})
        view->handleTouches(phase, touches, event);
    // Four phases give four calls; the Began before the delegate was set added none.
    EXPECT_EQ(delegate.calls.size(), 4u);
}

TEST_F(VXGLViewTest, AttachedToTheHostItTakesTheHostsTouchesUntilItGoes) {
    // A host application whose touch tracker feeds the attached view.
    const auto host = platform::Application::create(true);
    RecordingTouchDelegate delegate;
    {
        // Held by a Ref inside the block, so the view is released when the block ends.
        Ref<VXGLView> view = vxNew<VXGLView>([](VXGLView& v) { return v.initWithFrame(platform::MainScreen::bounds()); });
        ASSERT_TRUE(view) << "no OpenGL ES context (is SDL_VIDEODRIVER=offscreen set?)";
        view->setTouchDelegate(&delegate);
        view->attachToHost(*host);
        host->touchTracker().report(1, platform::TouchPhase::Began, {10, 10}, 0);
        host->touchTracker().report(1, platform::TouchPhase::Ended, {10, 10}, 0.1);
        // Touch 1 begins and ends: each arrives as a set of one, giving {1, 1}.
        EXPECT_EQ(delegate.calls, (std::vector<size_t>{1, 1}));
    }
    // The view has gone and detached itself: the host drops the touch.
    host->touchTracker().report(2, platform::TouchPhase::Began, {10, 10}, 0.2);
    EXPECT_EQ(delegate.calls.size(), 2u);
}

TEST_F(VXGLViewTest, ViewToSurfaceConversionScalesByTheDrawable) {
    VXGLView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->setContentScaleFactor(2);
    view->layoutSubviews();
    // At scale 2 both coordinates of a point double, and for a rect both origin and size double.
    EXPECT_EQ(view->convertPointFromViewToSurface({10, 20}), (CGPoint{20, 40}));
    EXPECT_EQ(view->convertRectFromViewToSurface({{1, 2}, {3, 4}}), (CGRect{{2, 4}, {6, 8}}));
}

/// The director with its view: the start-up order of the application delegate.
class VXDirectorWithViewTest : public VXGLViewTest {
protected:
    void launch() {
        // The order of steps is view first, then the view on the director, then the projection.
        view = makeView();
        ASSERT_NE(view, nullptr);
        director = static_cast<VXDirectorIOS*>(VXDirector::sharedDirector());
        director->setView(view);
        director->setProjection(0);
    }
    VXGLView* view = nullptr;
    VXDirectorIOS* director = nullptr;
};

TEST_F(VXDirectorWithViewTest, RetinaDoublesTheDrawableAndTheViewportCoversIt) {
    launch();
    // Succeeds on the default profile, and asking again while already on also answers true.
    EXPECT_TRUE(director->enableRetinaDisplay(true));
    EXPECT_TRUE(director->enableRetinaDisplay(true)) << "already on";
    EXPECT_EQ(director->contentScaleFactor(), 2);
    // The drawable's pixels, not the design size's.
    EXPECT_EQ(director->winSizeInPixels(), (CGSize{750, 1334}));
    view->layoutIfNeeded();
    EXPECT_EQ(view->surfaceSize(), (CGSize{750, 1334}));
    GLint viewport[4];
    // After layout, the viewport's width and height match the drawable exactly.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 750);
    EXPECT_EQ(viewport[3], 1334);
}

TEST_F(VXDirectorWithViewTest, RetinaOnAScaleOneScreenAnswersNo) {
    // A scale-one profile cannot take the retina scale, so the request answers false and the
    // factor stays 1.
    platform::MainScreen::setProfile(*platform::DeviceProfile::named("phone"));
    launch();
    EXPECT_FALSE(director->enableRetinaDisplay(true));
    EXPECT_EQ(director->contentScaleFactor(), 1);
}

TEST_F(VXDirectorWithViewTest, PointsConvertBetweenTheViewAndTheDesignSpace) {
    launch();
    view->layoutSubviews();
    // Design width 320 over view width 375 scales by 0.8533, so the 667-point height becomes about
    // 569.17.
    const double designHeight = 667 * 320 / 375.0;
    struct Case { CGPoint ui, gl; };
    // UI y runs down and GL y up: the top-left (0, 0) maps to (0, designHeight), the bottom-right
    // (375, 667) to (320, 0), and the centre to the centre.
    const Case cases[] = {{{0, 0}, {0, designHeight}}, {{375, 667}, {320, 0}}, {{187.5, 333.5}, {160, designHeight / 2}}};
    for (const Case& c : cases) {
        const CGPoint gl = director->convertToGL(c.ui);
        EXPECT_NEAR(gl.x, c.gl.x, 1e-3);
        EXPECT_NEAR(gl.y, c.gl.y, 1e-3);
        // Each case is converted back again, so the two conversions must be inverses.
        const CGPoint ui = director->convertToUI(c.gl);
        EXPECT_NEAR(ui.x, c.ui.x, 1e-3);
        EXPECT_NEAR(ui.y, c.ui.y, 1e-3);
    }
}

TEST_F(VXDirectorWithViewTest, AFrameClearsPresentsAndDrawsTheRunningScene) {
    launch();
    director->enableRetinaDisplay(true);
    view->layoutIfNeeded();
    VXScene* scene = VXScene::node();
    // The lower half red, over the black clear colour.
    scene->addChild(VXLayerColor::layerWithColor({255, 0, 0, 255}, 320, float(director->winSize().height / 2)));
    // Running the scene renders a frame into the drawable that readPixels reads below.
    director->runWithScene(scene);
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = view->readPixels(width, height);
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    const auto at = [&](int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; };  // y from the top
    // Row 1200 of 1334, counted from the top, lies in the red lower half; row 100 lies in the
    // upper half.
    EXPECT_EQ(at(375, 1200)[0], 255) << "bottom half red";
    EXPECT_EQ(at(375, 100)[0], 0) << "top half the clear colour";
    EXPECT_EQ(at(375, 100)[3], 255);
}

TEST_F(VXDirectorWithViewTest, EndDropsTheViewAndLeavesNoGLError) {
    launch();
    view->layoutSubviews();
    director->runWithScene(VXScene::node());
    // End drops both the view and the running scene, and tearing down leaves no GL error.
    director->end();
    EXPECT_EQ(director->view(), nullptr);
    EXPECT_EQ(director->runningScene(), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
