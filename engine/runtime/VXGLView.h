#pragma once
// The one full-screen view the engine draws into. Creating it creates the GL context
// (through its renderer) and leaves it current; later start-up steps that make GL
// objects rely on that. It presents a frame when the director asks, reports its size
// to the director at each layout, and hands every touch to its touch delegate: attached
// to the application host, it is where the host's touches go.
//
// Bounds are in points; the drawable is bounds × contentScaleFactor pixels, storage the
// renderer gives its colour renderbuffer itself: there is no backing layer, and so no
// layerClass to name one. A layout happens when the host shows the view and whenever
// setNeedsLayout was called (a new content scale) and the host next calls layoutIfNeeded.

// STD
#include <cstdint>
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXES2Renderer.h"
#include "engine/base/VXObject.h"
#include "engine/runtime/VXTouchDelegate.h"

namespace platform {
class Application;
}

/// The colour-format names of the drawable.
inline constexpr const char* kEAGLColorFormatRGB565 = "EAGLColorFormat565";
inline constexpr const char* kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";

class VXGLView : public VXObject, public VXTouchDelegate {
    VX_CLASS(VXGLView)

public:
    static VXGLView* viewWithFrame(CGRect frame);
    static VXGLView* viewWithFrame(CGRect frame, const std::string& format);
    static VXGLView* viewWithFrame(CGRect frame, const std::string& format, uint32_t depth);
    static VXGLView* viewWithFrame(CGRect frame, const std::string& format, uint32_t depth, bool retained,
                                   platform::GLWindow* sharegroup, bool multisampling, uint32_t samples);

    /// RGB565, no depth, no preserved backing, no share group, no multisampling.
    bool initWithFrame(CGRect frame);
    bool initWithFrame(CGRect frame, const std::string& format);
    /// Stores the settings and sets up the surface; false when no renderer could be made.
    bool initWithFrame(CGRect frame, const std::string& format, uint32_t depth, bool retained,
                       platform::GLWindow* sharegroup, bool multisampling, uint32_t samples);

    /// Makes the renderer; answers whether one was made.
    bool setupSurfaceWithSharegroup(platform::GLWindow* sharegroup);
    /// Resizes the renderer to the drawable, takes its backing size and reshapes the director.
    void layoutSubviews();
    /// Asks for a layout at the next layoutIfNeeded.
    void setNeedsLayout() { _needsLayout = true; }
    /// Lays out when asked to (the host calls this before each pass's frames).
    void layoutIfNeeded();
    /// Presents the frame drawn since the last call.
    void swapBuffers();
    void lockOpenGLContext() {}
    void unlockOpenGLContext() {}

    /// "EAGLColorFormat565" → GL_RGB565, anything else → GL_RGBA8_OES.
    static uint32_t convertPixelFormat(const std::string& format);
    CGPoint convertPointFromViewToSurface(CGPoint point) const;
    CGRect convertRectFromViewToSurface(CGRect rect) const;

    // Implements VXTouchDelegate: forwarded to the touch delegate, dropped without one.
    void touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent* event) override;
    void touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent* event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::TouchEvent* event) override;
    void touchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent* event) override;
    /// Delivers one phase from the host's touch tracker.
    void handleTouches(platform::TouchPhase phase, const platform::TouchSet& touches, const platform::TouchEvent& event);
    /// Becomes host's touch sink, its touches mapped to this view's bounds; the view detaches
    /// itself when it goes, so host must outlive it (the host runs the whole program).
    void attachToHost(platform::Application& host);

    /// Drawable size in pixels as the renderer last reported it.
    CGSize surfaceSize() const { return _size; }
    const std::string& pixelFormat() const { return _pixelformat; }
    uint32_t depthFormat() const { return _depthFormat; }
    platform::GLWindow* context() const { return _context; }
    VXES2Renderer* renderer() const { return _renderer.get(); }
    VXTouchDelegate* touchDelegate() const { return _touchDelegate; }
    void setTouchDelegate(VXTouchDelegate* delegate) { _touchDelegate = delegate; }
    bool multiSampling() const { return _multiSampling; }
    /// After creation this only changes the flag presenting reads; without a multisample
    /// framebuffer made at creation, turning it on is ignored (it would present nothing).
    void setMultiSampling(bool on);

    CGRect bounds() const { return {CGPointZero, _frame.size}; }
    CGRect frame() const { return _frame; }
    double contentScaleFactor() const { return _contentScaleFactor; }
    /// Pixels per point of the drawable; a change asks for a layout.
    void setContentScaleFactor(double factor);

    /// The last presented frame as RGBA rows, top row first; empty before the first layout.
    std::vector<uint8_t> readPixels(int& width, int& height) const;

protected:
    VXGLView() = default;
    ~VXGLView() override;

private:
    CGRect _frame;
    double _contentScaleFactor = 1;
    bool _needsLayout = true;

    Ref<VXES2Renderer> _renderer;
    platform::GLWindow* _context = nullptr;
    std::string _pixelformat;
    uint32_t _depthFormat = 0;
    // Kept as asked, read by nothing: the drawable is the renderer's own framebuffer, which
    // keeps its contents after every present (retained backing) whatever this says.
    bool _preserveBackbuffer = false;
    CGSize _size;
    bool _discardFramebufferSupported = false;
    VXTouchDelegate* _touchDelegate = nullptr;
    uint32_t _requestedSamples = 0;
    bool _multiSampling = false;
    platform::Application* _host = nullptr;  // whose touch sink this view is, or null
};

/// The older name of the view.
using EAGLView = VXGLView;
