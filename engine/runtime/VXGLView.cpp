/*
 * Builds the view's renderer, and with it the GL context, from the stored creation settings, then
 * resizes it at each layout and tells the director the new pixel size. It also presents frames,
 * converts view points to drawable pixels, sends host touches by phase to the touch delegate, and
 * reads the drawable back as top-down RGBA. initWithFrame must store its settings before
 * setupSurfaceWithSharegroup reads them. The conversions and readPixels use the size taken at the
 * last layout. attachToHost hands the host a callback that captures this view, and the destructor
 * withdraws it.
 */
#include "engine/runtime/VXGLView.h"

// OpenGL ES 3 for reading the drawable back.
#include "platform/GLExtensions.h"

// Platform
#include "platform/Application.h"
#include "platform/GLWindow.h"
#include "platform/Log.h"

// Vexel
#include "engine/base/VXConfiguration.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"

VXGLView::~VXGLView() {
    // The host would otherwise deliver the next touch to a freed view.
    if (_host) _host->setTouchSink(nullptr);
}

VXGLView* VXGLView::viewWithFrame(CGRect frame) {
    return vxCreate<VXGLView>([&](VXGLView& view) { return view.initWithFrame(frame); });
}

VXGLView* VXGLView::viewWithFrame(CGRect frame, const std::string& format) {
    return vxCreate<VXGLView>([&](VXGLView& view) { return view.initWithFrame(frame, format); });
}

VXGLView* VXGLView::viewWithFrame(CGRect frame, const std::string& format, uint32_t depth) {
    // Defaults: no preserved backing, no share group, no multisampling, zero samples.
    return viewWithFrame(frame, format, depth, false, nullptr, false, 0);
}

VXGLView* VXGLView::viewWithFrame(CGRect frame, const std::string& format, uint32_t depth, bool retained,
                                  platform::GLWindow* sharegroup, bool multisampling, uint32_t samples) {
    return vxCreate<VXGLView>([&](VXGLView& view) {
        return view.initWithFrame(frame, format, depth, retained, sharegroup, multisampling, samples);
    });
}

bool VXGLView::initWithFrame(CGRect frame) { return initWithFrame(frame, kEAGLColorFormatRGB565); }

bool VXGLView::initWithFrame(CGRect frame, const std::string& format) {
    return initWithFrame(frame, format, 0, false, nullptr, false, 0);
}

bool VXGLView::initWithFrame(CGRect frame, const std::string& format, uint32_t depth, bool retained,
                             platform::GLWindow* sharegroup, bool multisampling, uint32_t samples) {
    // Stored first because setupSurfaceWithSharegroup reads the depth, pixel format,
    // multisampling, sample count and frame size from these fields.
    _frame = frame;
    _pixelformat = format;
    _depthFormat = depth;
    _preserveBackbuffer = retained;
    _multiSampling = multisampling;
    _requestedSamples = samples;
    return setupSurfaceWithSharegroup(sharegroup);
}

bool VXGLView::setupSurfaceWithSharegroup(platform::GLWindow* sharegroup) {
    // The first size is the frame in points, not yet scaled by contentScaleFactor; the first
    // layout resizes to pixels.
    _renderer = VXES2Renderer::rendererWithDepthFormat(_depthFormat, convertPixelFormat(_pixelformat), sharegroup,
                                                       _multiSampling, _requestedSamples, _frame.size);
    if (!_renderer) {
        logLine("VXGLView: cannot create an OpenGL ES 2 renderer for a %gx%g view", _frame.size.width, _frame.size.height);
        return false;
    }
    _context = _renderer->context();
    // Read once here; swapBuffers passes it to every present.
    _discardFramebufferSupported = VXConfiguration::sharedConfiguration()->supportsDiscardFramebuffer();
    return true;
}

void VXGLView::layoutSubviews() {
    // For example, a 320×480 frame at factor 2 asks the renderer for 640×960. _size takes whatever
    // backingSize reports, and the director and the conversions use that value.
    _needsLayout = false;
    _renderer->resizeFromLayer({_frame.size.width * _contentScaleFactor, _frame.size.height * _contentScaleFactor});
    _size = _renderer->backingSize();
    VXDirector::sharedDirector()->reshapeProjection(_size);
}

void VXGLView::layoutIfNeeded() {
    if (_needsLayout) layoutSubviews();
}

void VXGLView::swapBuffers() { _renderer->present(_multiSampling, _discardFramebufferSupported); }

void VXGLView::setMultiSampling(bool on) {
    // No multisample framebuffer means the renderer was made without one; turning multisampling
    // off is always accepted.
    if (on && !_renderer->msaaFrameBuffer()) {
        logLine("VXGLView: multisampling ignored: the view was created without a multisample framebuffer");
        return;
    }
    _multiSampling = on;
}

void VXGLView::setContentScaleFactor(double factor) {
    // An exact compare, so setting the same factor asks for no layout.
    if (factor == _contentScaleFactor) return;
    _contentScaleFactor = factor;
    setNeedsLayout();
}

uint32_t VXGLView::convertPixelFormat(const std::string& format) {
    // Only an exact match of the 565 name gives GL_RGB565; kEAGLColorFormatRGBA8 and any other
    // string give RGBA8.
    return format == kEAGLColorFormatRGB565 ? GL_RGB565 : GL_RGBA8_OES;
}

CGPoint VXGLView::convertPointFromViewToSurface(CGPoint point) const {
    // Scales by drawable pixels per point on each axis. With bounds of 320×480 and a size of
    // 640×960, the point (160, 240) maps to (320, 480).
    const CGRect b = bounds();
    return {_size.width * (point.x - b.origin.x) / b.size.width, _size.height * (point.y - b.origin.y) / b.size.height};
}

CGRect VXGLView::convertRectFromViewToSurface(CGRect rect) const {
    const CGRect b = bounds();
    // The origin maps like a point; the size is only scaled, with no offset.
    return {convertPointFromViewToSurface(rect.origin),
            {_size.width * rect.size.width / b.size.width, _size.height * rect.size.height / b.size.height}};
}

void VXGLView::touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent* event) {
    if (_touchDelegate) _touchDelegate->touchesBegan(touches, event);
}
void VXGLView::touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent* event) {
    if (_touchDelegate) _touchDelegate->touchesMoved(touches, event);
}
void VXGLView::touchesEnded(const platform::TouchSet& touches, const platform::TouchEvent* event) {
    if (_touchDelegate) _touchDelegate->touchesEnded(touches, event);
}
void VXGLView::touchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent* event) {
    if (_touchDelegate) _touchDelegate->touchesCancelled(touches, event);
}

void VXGLView::handleTouches(platform::TouchPhase phase, const platform::TouchSet& touches, const platform::TouchEvent& event) {
    // Stationary touches reach no delegate.
    switch (phase) {
    case platform::TouchPhase::Began: touchesBegan(touches, &event); break;
    case platform::TouchPhase::Moved: touchesMoved(touches, &event); break;
    case platform::TouchPhase::Ended: touchesEnded(touches, &event); break;
    case platform::TouchPhase::Cancelled: touchesCancelled(touches, &event); break;
    case platform::TouchPhase::Stationary: break;
    }
}

void VXGLView::attachToHost(platform::Application& host) {
    // The host maps touches to the frame size in points, and _host records the host so the
    // destructor can clear the sink.
    host.setTouchMapping(_frame.size);
    host.setTouchSink([this](platform::TouchPhase phase, const platform::TouchSet& touches,
                             const platform::TouchEvent& event) { handleTouches(phase, touches, event); });
    _host = &host;
}

std::vector<uint8_t> VXGLView::readPixels(int& width, int& height) const {
    // Truncated to whole pixels from the size taken at the last layout.
    width = int(_size.width);
    height = int(_size.height);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // A zero size, as before the first layout, returns the empty buffer without touching GL.
    if (pixels.empty()) return pixels;
    _context->makeCurrent();
    // Queued batched draws go out first so the read sees them, since this code reaches GL around
    // the state cache.
    glStateFlush();
    GLint bound = 0;
    // The read framebuffer binding is saved and restored so the caller's binding is unchanged.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _renderer->defaultFrameBuffer());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bound));
    // GL rows run bottom up; images top down.
    const size_t row = size_t(width) * 4;
    // Swaps row y with its mirror row; with a height of 3, rows 0 and 2 swap in one pass and the
    // middle row stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row, pixels.begin() + (height - 1 - y) * row);
    return pixels;
}
