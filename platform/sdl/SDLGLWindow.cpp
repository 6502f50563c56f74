// SDL backend of platform::GLWindow. Every window's context is created with
// SDL_GL_SHARE_WITH_CURRENT_CONTEXT, so a context made while another is current shares
// its objects (textures, buffers, programs) with it.
//
// Windows are resizable, so the window manager can resize, maximise and make them full
// screen; what they show is letterboxed by the presenter. A window shown opens no larger
// than its desktop's usable area (without panels and docks), scaled down at its aspect.
//
// SDL's video subsystem and GL library are loaded with the first window and kept for
// the process: unloading them unloads the GL driver, whose global state (Mesa keeps some after the
// first draw) would then be reported as leaked, and loading it again per window is slow.

// STD
#include <algorithm>

// SDL
#include <SDL2/SDL.h>

// Platform
#include "platform/GLWindow.h"
#include "platform/Letterbox.h"
#include "platform/Log.h"
#include "platform/sdl/SDLWindowSize.h"

namespace platform {
namespace {

/// One SDL window with its context; freed in reverse order of creation.
struct SDLSurface {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    SDLSurface() = default;
    SDLSurface(const SDLSurface&) = delete;
    SDLSurface& operator=(const SDLSurface&) = delete;
    ~SDLSurface() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    /// Opens the window and its context (current afterwards); false and one log line on failure.
    bool open(const GLWindow::Options& options) {
        // One start and one extra load of the GL library, never undone: closing the last
        // window would otherwise unload it.
        static bool videoStarted = false;
        if (!videoStarted) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
                logLine("GLWindow: cannot start video: %s", SDL_GetError());
                return false;
            }
            videoStarted = true;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        // Attributes are process-wide: set every one a window may ask for, each time.
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, options.stencilBits);
        // Resizable also while hidden: the flag cannot be added when the window is shown.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
        if (!window) {
            logLine("GLWindow: cannot open a %dx%d window: %s", options.width, options.height, SDL_GetError());
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) {
            logLine("GLWindow: cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
            return false;
        }
        return true;
    }
};

class SDLSharedContext final : public GLSharedContext {
public:
    explicit SDLSharedContext(std::unique_ptr<SDLSurface> surface) : surface_(std::move(surface)) {}
    bool makeCurrent() override { return SDL_GL_MakeCurrent(surface_->window, surface_->context) == 0; }
    void clearCurrent() override { GLWindow::clearCurrent(); }

private:
    std::unique_ptr<SDLSurface> surface_;
};

class SDLGLWindow final : public GLWindow {
public:
    explicit SDLGLWindow(std::unique_ptr<SDLSurface> surface) : surface_(std::move(surface)) {}

    bool makeCurrent() override { return SDL_GL_MakeCurrent(surface_->window, surface_->context) == 0; }
    bool isCurrent() const override { return SDL_GL_GetCurrentContext() == surface_->context; }
    void swapBuffers() override { SDL_GL_SwapWindow(surface_->window); }
    void show() override {
        if (!onDesktop()) {
            SDL_ShowWindow(surface_->window);
            return;
        }
        fitToDesktop(0, 0);
        SDL_ShowWindow(surface_->window);
        // The frame the window manager adds is known once the window is mapped.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(surface_->window, &top, &left, &bottom, &right) == 0)
            fitToDesktop(left + right, top + bottom);
    }
    bool isOnScreen() const override { return (SDL_GetWindowFlags(surface_->window) & SDL_WINDOW_SHOWN) && onDesktop(); }
    int drawableWidth() const override { return sdlRealDrawableSize(surface_->window).width; }
    int drawableHeight() const override { return sdlRealDrawableSize(surface_->window).height; }

    std::unique_ptr<GLSharedContext> createSharedContext() override {
        auto surface = std::make_unique<SDLSurface>();
        const bool opened = surface->open({.title = "shared", .width = 1, .height = 1, .hidden = true});
        makeCurrent();  // opening made the new context current; this thread keeps the window's
        if (!opened) return nullptr;
        return std::make_unique<SDLSharedContext>(std::move(surface));
    }

private:
    /// A real window system, not SDL's offscreen driver (which has no desktop to fit).
    static bool onDesktop() {
        const char* driver = SDL_GetCurrentVideoDriver();
        return !(driver && SDL_strcmp(driver, "offscreen") == 0);
    }

    /// Scales the window down, centred, when it and its frame do not fit the usable area.
    void fitToDesktop(int frameWidth, int frameHeight) {
        SDL_Window* window = surface_->window;
        const int display = SDL_GetWindowDisplayIndex(window);
        SDL_Rect usable{};
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        const CGSize fitted = fitWithin({double(width), double(height)},
                                        {double(usable.w - frameWidth), double(usable.h - frameHeight)});
        if (int(fitted.width) == width && int(fitted.height) == height) return;
        SDL_SetWindowSize(window, std::max(1, int(fitted.width)), std::max(1, int(fitted.height)));
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }

    std::unique_ptr<SDLSurface> surface_;
};

}  // namespace

void GLWindow::clearCurrent() { SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr); }

std::unique_ptr<GLWindow> GLWindow::create(const Options& options) {
    auto surface = std::make_unique<SDLSurface>();
    if (!surface->open(options)) return nullptr;
    return std::make_unique<SDLGLWindow>(std::move(surface));
}

}  // namespace platform
