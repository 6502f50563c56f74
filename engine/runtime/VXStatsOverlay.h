#pragma once
// What the director draws over each frame while its displayStats is on: frames per second,
// seconds per frame and draw calls. engine/graphics draws it (VXStatsDisplay) and registers
// the maker; the director makes its overlay through it when it first needs one, and draws
// nothing (only zeroing the draw counter) while none is registered. Main thread only.

// Vexel
#include "engine/base/VXObject.h"

class VXStatsOverlay : public VXObject {
public:
    using Maker = Ref<VXStatsOverlay> (*)();

    /// Sets how the director makes its overlay; the latest maker wins.
    static void setMaker(Maker maker);
    /// A new overlay from the registered maker; nullptr while none is registered.
    static Ref<VXStatsOverlay> make();

    /// (Re)makes what it draws for the running device; needs the GL context.
    virtual void createLabels() = 0;
    /// Drops what createLabels made; show then only counts.
    virtual void removeLabels() = 0;
    /// Counts a frame of dt seconds, draws, and zeroes the draw counter.
    virtual void show(double dt, double secondsPerFrame) = 0;
};
