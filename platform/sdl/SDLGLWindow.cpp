// SDL backend of platform::GLWindow.

// SDL
#include <SDL2/SDL.h>

// Platform
#include "platform/GLWindow.h"
#include "platform/Log.h"

namespace platform {
namespace {

class SDLGLWindow final : public GLWindow {
public:
    SDLGLWindow(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~SDLGLWindow() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void makeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
    void swapBuffers() override { SDL_GL_SwapWindow(window_); }
    int drawableWidth() const override { int w = 0; SDL_GL_GetDrawableSize(window_, &w, nullptr); return w; }
    int drawableHeight() const override { int h = 0; SDL_GL_GetDrawableSize(window_, nullptr, &h); return h; }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace

std::unique_ptr<GLWindow> GLWindow::create(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logLine("GLWindow: cannot start video: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        logLine("GLWindow: cannot open a %dx%d window: %s", options.width, options.height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        logLine("GLWindow: cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SDLGLWindow>(window, context);
}

}  // namespace platform
