/*
 * Adds the device-specific half of the director: touch dispatch, a frame that runs the scheduler,
 * scene switch, visits, statistics and buffer swap in order, and the geometry. setProjection
 * recomputes the point size from the screen (a 320- or 768-point design width, or the fixed
 * 320-point side of a screen longer than 2:1), sets the viewport in pixels and loads the
 * projection and model-view stacks. The content scale factor links points to pixels, and
 * convertToGL and convertToUI invert or apply the loaded matrices to move between view points and
 * design space.
 */
#include "engine/runtime/VXDirectorIOS.h"

// STD
#include <cmath>
#include <future>

// Platform
#include "platform/GL.h"
#include "platform/GLWindow.h"
#include "platform/MainScreen.h"
#include "platform/RunLoop.h"

// Vexel
#include "engine/runtime/ScreenInfo.h"
#include "engine/runtime/VXDirectorDelegate.h"
#include "engine/base/VXConfiguration.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXGLView.h"
#include "engine/runtime/VXScene.h"
#include "engine/runtime/VXScheduler.h"
#include "engine/runtime/VXTouchDispatcher.h"
#include "engine/base/vxMatrixStack.h"
#include "engine/runtime/vxFPSImages.h"

namespace {

/// Design width of the layout: phones 320 points, tablets 768.
double designWidth() { return platform::MainScreen::idiom() == platform::DeviceIdiom::Phone ? 320 : 768; }

/// The projection stack := identity × projection; the model-view stack := identity (× view when given).
void loadMatrices(const vxMat4& projection, const vxMat4* view) {
    matrixMode(VX_PROJECTION);
    loadIdentity();
    multMatrix(&projection);
    matrixMode(VX_MODELVIEW);
    loadIdentity();
    if (view) multMatrix(view);
}

/// Projection top × model-view top: points to clip space.
vxMat4 clipTransform() {
    vxMat4 projection, modelView, clip;
    getMatrix(VX_PROJECTION, &projection);
    getMatrix(VX_MODELVIEW, &modelView);
    mat4Multiply(&clip, &projection, &modelView);
    return clip;
}

}  // namespace

bool VXDirectorIOS::init() {
    if (!VXDirector::init()) return false;
    // The scale starts at 1, and the thread that calls init becomes the running thread that
    // runWithScene compares against.
    setContentScaleFactorValue(1.0f);
    _isContentScaleSupported = false;
    _touchDispatcher = vxNew<VXTouchDispatcher>();
    _runningThread = std::this_thread::get_id();
    // Long-screen detection runs here and again at each setProjection.
    detectPhoneXConfig();
    // Fails only when the dispatcher could not be made.
    return bool(_touchDispatcher);
}

VXDirectorIOS::VXDirectorIOS() = default;
VXDirectorIOS::~VXDirectorIOS() = default;

void VXDirectorIOS::setTouchDispatcher(VXTouchDispatcher* dispatcher) { _touchDispatcher = dispatcher; }

void VXDirectorIOS::runWithScene(VXScene* scene) {
    pushScene(scene);
    // The first scene is entered and drawn before this returns, on the running thread.
    if (std::this_thread::get_id() == _runningThread) {
        drawScene();
        return;
    }
    // From another thread the draw is posted to the main run loop and this thread blocks until it
    // has run; the wait keeps the promise on this stack frame alive.
    std::promise<void> drawn;
    platform::RunLoop::main().post([this, &drawn] {
        drawScene();
        drawn.set_value();
    });
    drawn.get_future().wait();
}

void VXDirectorIOS::end() {
    // The handlers are removed before the generic end tears the scenes down.
    if (_touchDispatcher) _touchDispatcher->removeAllDelegates();
    VXDirector::end();
}

void VXDirectorIOS::getFPSImageData(const uint8_t** data, size_t* length) const {
    switch (VXConfiguration::sharedConfiguration()->runningDevice()) {
    case kVXDeviceiPhoneRetinaDisplay:
    case kVXDeviceiPhone5RetinaDisplay:
        *data = kVXFPSImageRetinaPhone;
        *length = kVXFPSImageRetinaPhoneLength;
        break;
    case kVXDeviceiPadRetinaDisplay:
        *data = kVXFPSImageRetinaPad;
        *length = kVXFPSImageRetinaPadLength;
        break;
    default:
        VXDirector::getFPSImageData(data, length);
    }
}

void VXDirectorIOS::drawScene() {
    VXGLView* view = __view.get();
    // dt is measured before the scheduler steps with it; paused frames skip the scheduler but
    // still draw.
    calculateDeltaTime();
    if (view) view->context()->makeCurrent();
    if (!_isPaused) _scheduler->update(_dt);
    // A drawable without a depth buffer has no depth to clear.
    if (view) glClear(view->depthFormat() ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    // The switch comes after the scheduler update, so a new scene is entered and drawn in this
    // frame.
    if (_nextScene) setNextScene();
    pushMatrix();
    if (_runningScene) _runningScene->visit();
    if (_notificationNode) _notificationNode->visit();
    if (_displayStats) showStats();
    popMatrix();
    glStateFlush();
    _totalFrames += 1;
    if (view) view->swapBuffers();
    // Measured after the swap, so seconds per frame include it.
    if (_displayStats) calculateMPF();
}

void VXDirectorIOS::setView(VXGLView* view) {
    if (view == __view.get()) return;
    VXDirector::setView(view);
    if (!view) return;
    // Example: 375 × 667 points at factor 2 give 750 × 1334 pixels.
    _winSizeInPixels = {_winSizeInPoints.width * vxContentScaleFactor(), _winSizeInPoints.height * vxContentScaleFactor()};
    if (vxContentScaleFactor() != 1.0f) updateContentScaleFactor();
    // Touches reach the dispatcher only once a view is set.
    view->setTouchDelegate(_touchDispatcher.get());
    _touchDispatcher->setDispatchEvents(true);
}

CGSize VXDirectorIOS::winSize() const { return _isPhoneX ? _winSizePhoneX : _winSizeInPoints; }

void VXDirectorIOS::detectPhoneXConfig() {
    const CGSize screen = platform::MainScreen::bounds().size;
    const double w = screen.width, h = screen.height;
    // Exactly 2:1 is not a long screen.
    if (w < h && h / w > 2) {
        _isPhoneX = 1;
        _winSizePhoneX = {320, h * 320 / w};
    } else if (w >= h && w / h > 2) {
        _isPhoneX = 1;
        _winSizePhoneX = {w * 320 / h, 320};
    }
    if (_isPhoneX) ScreenInfo::configScreenAsPhoneX();
}

void VXDirectorIOS::setProjection(int32_t projection) {
    detectPhoneXConfig();
    if (_isPhoneX) {
        setPhoneXProjection(projection);
        return;
    }
    const double design = designWidth();
    const CGSize screen = platform::MainScreen::bounds().size;
    // Phone examples: 320 × 568 portrait stays 320 × 568, and 568 × 320 landscape gives 568 × 320;
    // a 1024 × 768 tablet gives 1024 × 768.
    _winSizeInPoints = screen.width < screen.height ? CGSize{design, screen.height * design / screen.width}
                                                    : CGSize{screen.width * design / screen.height, design};
    const float w = float(_winSizeInPoints.width), h = float(_winSizeInPoints.height);
    setViewport();
    switch (projection) {
    case 0: {
        vxMat4 ortho;
        mat4Orthographic(&ortho, 0, w, 0, h, -1024, 1024);
        loadMatrices(ortho, nullptr);
        break;
    }
    case 1: {
        const float zEye = getZEye();
        vxMat4 perspective, lookAt;
        // A 60-degree field of view with the far plane at twice the eye distance, and the eye over
        // the centre of the design rectangle.
        mat4Perspective(&perspective, 60, w / h, 0.1f, zEye * 2);
        const vxVec3 eye{w / 2, h / 2, zEye}, centre{w / 2, h / 2, 0}, up{0, 1, 0};
        mat4LookAt(&lookAt, &eye, &centre, &up);
        loadMatrices(perspective, &lookAt);
        break;
    }
    case 2:
        // A custom projection leaves the matrices to the delegate; without one, nothing is loaded.
        if (_delegate && _delegate->respondsToUpdateProjection()) _delegate->updateProjection();
        break;
    default: break;
    }
    // Every kind, including unknown ones, is stored so that reshapes reuse it.
    _projection = projection;
}

void VXDirectorIOS::setPhoneXProjection(int32_t projection) {
    setViewport();
    // Long-screen mode always loads an orthographic projection, whatever kind is asked for, but
    // stores the kind.
    vxMat4 ortho;
    mat4Orthographic(&ortho, 0, float(_winSizePhoneX.width), 0, float(_winSizePhoneX.height), -1024, 1024);
    loadMatrices(ortho, nullptr);
    _projection = projection;
}

void VXDirectorIOS::reshapeProjection(CGSize) {
    const CGSize bounds = __view ? __view->bounds().size : CGSizeZero;
    // The argument is ignored; setProjection then replaces the point size with the design size
    // unless in long-screen mode, while the pixel size stays the view's bounds times the factor.
    _winSizeInPoints = bounds;
    _winSizeInPixels = {bounds.width * vxContentScaleFactor(), bounds.height * vxContentScaleFactor()};
    setProjection(_projection);
    if (_delegate && _delegate->respondsToDirectorDidReshapeProjection()) _delegate->directorDidReshapeProjection(this);
}

void VXDirectorIOS::setViewport() {
    // Without a view the viewport is left as it is.
    if (!__view) return;
    glStateFlush();
    glViewport(0, 0, GLsizei(_winSizeInPixels.width), GLsizei(_winSizeInPixels.height));
}

// Example: a pixel height of 1136 at factor 2 gives 1136 / 1.1566 / 2 ≈ 491.1.
float VXDirectorIOS::getZEye() const { return float(_winSizeInPixels.height / 1.1566 / vxContentScaleFactor()); }

double VXDirectorIOS::contentScaleFactor() const { return vxContentScaleFactor(); }

void VXDirectorIOS::setContentScaleFactor(double factor) {
    // An unchanged factor does nothing.
    if (float(factor) == vxContentScaleFactor()) return;
    // The drawable's pixels: the view's size in points, not the design size.
    const CGSize points = __view ? __view->bounds().size : _winSizeInPoints;
    // The pixels are set before the projection so that its viewport covers the new drawable.
    _winSizeInPixels = {points.width * factor, points.height * factor};
    setContentScaleFactorValue(float(factor));
    if (__view) updateContentScaleFactor();
    setProjection(_projection);
}

void VXDirectorIOS::updateContentScaleFactor() {
    __view->setContentScaleFactor(vxContentScaleFactor());
    _isContentScaleSupported = true;
}

bool VXDirectorIOS::enableRetinaDisplay(bool enabled) {
    // Already being in the requested state returns true, even without a view.
    if ((enabled && vxContentScaleFactor() == 2) || (!enabled && vxContentScaleFactor() == 1)) return true;
    if (!__view) return false;
    // A screen of scale 1 refuses any change.
    if (platform::MainScreen::scale() == 1) return false;
    setContentScaleFactor(enabled ? 2 : 1);
    // The resolution search order and the statistics labels are rebuilt for the new factor.
    VXFileUtils::sharedFileUtils()->buildSearchResolutionsOrder();
    createStatsLabel();
    return true;
}

CGPoint VXDirectorIOS::convertToGL(CGPoint point) const {
    const CGSize size = __view ? __view->bounds().size : CGSizeZero;
    // An empty view gives the origin instead of dividing by zero.
    if (size.width <= 0 || size.height <= 0) return CGPointZero;
    const vxMat4 transform = clipTransform();
    vxMat4 inverse;
    // A transform that cannot be inverted gives the origin.
    if (!mat4Inverse(&inverse, &transform)) return CGPointZero;
    // The point is unprojected at the depth that entries 14 and 15 of the transform give.
    const float zClip = transform.mat[14] / transform.mat[15];
    // View to normalized coordinates with y flipped: (0, 0) at the top left becomes (-1, 1), and
    // (w, h) becomes (1, -1).
    const vxVec3 clip{float(2 * point.x / size.width - 1), float(1 - 2 * point.y / size.height), zClip};
    vxVec3 gl;
    vec3TransformCoord(&gl, &clip, &inverse);
    return {gl.x, gl.y};
}

CGPoint VXDirectorIOS::convertToUI(CGPoint point) const {
    const CGSize size = __view ? __view->bounds().size : CGSizeZero;
    const vxMat4 transform = clipTransform();
    const vxVec3 gl{float(point.x), float(point.y), 0};
    vxVec3 clip;
    vec3TransformCoord(&clip, &gl, &transform);
    // The inverse of the convertToGL mapping: clip x and y from -1…1 back to view points with y
    // down.
    return {size.width * (clip.x * 0.5 + 0.5), size.height * (-clip.y * 0.5 + 0.5)};
}

CGPoint VXDirectorIOS::convertTouchToGL(const platform::Touch* touch) const {
    // A null touch gives the origin.
    return touch ? convertToGL(touch->locationInView()) : CGPointZero;
}

// Appearing starts the frames, and disappearing stops them.
void VXDirectorIOS::viewWillAppear(bool) { startAnimation(); }
void VXDirectorIOS::viewDidDisappear(bool) { stopAnimation(); }
void VXDirectorIOS::didReceiveMemoryWarning() { purgeCachedData(); }

bool VXDirectorIOS::shouldAutorotateToInterfaceOrientation(int orientation) {
    // Without a delegate hook every orientation is allowed.
    if (_delegate && _delegate->respondsToShouldAutorotate())
        return _delegate->shouldAutorotateToInterfaceOrientation(orientation);
    return true;
}
