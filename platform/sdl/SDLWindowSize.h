#pragma once
// The size a window really has on the window system, in pixels. SDL answers the size it
// asked for: after a full-screen request that no window manager carried out, it reports the
// desktop's size while the window kept its own, and the picture and the pointer mapping
// would both be laid out for a window that is not there. On X11 the server is asked; other
// drivers (SDL's offscreen one) answer SDL's drawable size, which is what they made.

// SDL
#include <SDL2/SDL.h>

namespace platform {

struct SDLPixelSize {
    int width = 0;
    int height = 0;
};

/// The drawable's size as the window system reports it now (a round trip to the X server).
SDLPixelSize sdlRealDrawableSize(SDL_Window* window);

}  // namespace platform
