/*
 * Reports a window's drawable size in pixels: the X server's geometry of the window on X11, else
 * SDL's drawable size, which is also used when the X query fails.
 */
#include "platform/sdl/SDLWindowSize.h"

// SDL and X11
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform {

SDLPixelSize sdlRealDrawableSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version to know which info layout to fill.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth))
            return {int(width), int(height)};
    }
    SDLPixelSize size;
    SDL_GL_GetDrawableSize(window, &size.width, &size.height);
    return size;
}

}  // namespace platform
