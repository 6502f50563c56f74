#pragma once
// A window that owns an OpenGL ES 2.0 context. Headless runs use SDL's offscreen
// video driver: the same code path, no display needed.

// STD
#include <memory>
#include <string>

namespace platform {

class GLWindow {
public:
    struct Options {
        std::string title = "Glintor";
        int width = 0;          ///< window size in screen pixels
        int height = 0;
        bool hidden = false;
    };

    /// Opens the window and makes its context current; nullptr (and one log line) when either fails.
    static std::unique_ptr<GLWindow> create(const Options& options);
    virtual ~GLWindow() = default;

    virtual void makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    /// Size of the window's default framebuffer in pixels.
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
};

}  // namespace platform
