#pragma once
// A window that owns an OpenGL ES 2.0 context. Headless runs use SDL's offscreen
// video driver: the same code path, no display needed. On a desktop the window can be
// resized, maximised and made full screen (F11, through the application host).

// STD
#include <memory>
#include <string>

namespace platform {

/// A further context in the share group of a window's context, for a loader thread.
/// It draws into no window (a hidden 1 × 1 surface of its own).
class GLSharedContext {
public:
    virtual ~GLSharedContext() = default;
    /// Makes it current on the calling thread; false when GL refuses.
    virtual bool makeCurrent() = 0;
    /// Leaves the calling thread with no current context.
    virtual void clearCurrent() = 0;
};

class GLWindow {
public:
    struct Options {
        std::string title = "Glintor";
        int width = 0;          ///< window size in screen pixels
        int height = 0;
        bool hidden = false;
        int stencilBits = 0;    ///< stencil bits of the window's own framebuffer (0: none)
    };

    /// Opens the window and makes its context current; nullptr (and one log line) when either fails.
    static std::unique_ptr<GLWindow> create(const Options& options);
    virtual ~GLWindow() = default;

    /// Makes this window's context current on the calling thread; false when GL refuses.
    virtual bool makeCurrent() = 0;
    /// Whether this window's context is current on the calling thread.
    virtual bool isCurrent() const = 0;
    /// Leaves the calling thread with no current context.
    static void clearCurrent();
    virtual void swapBuffers() = 0;
    /// Shows a window that was created hidden, scaled down at its aspect when it does not fit
    /// the desktop's usable area. Windows are resizable; what they show is the caller's to fit.
    virtual void show() = 0;
    /// Whether anyone can see the window: shown, on a real display (not SDL's offscreen driver).
    virtual bool isOnScreen() const = 0;
    /// Size of the window's default framebuffer in pixels.
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    /// Must be called on the thread where this context is current; it stays current.
    virtual std::unique_ptr<GLSharedContext> createSharedContext() = 0;
};

}  // namespace platform
