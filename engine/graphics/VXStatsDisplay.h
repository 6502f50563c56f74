#pragma once
// The director's statistics display: frames per second, seconds per frame and draw calls per
// frame as three character-map labels in the bottom-left corner, refreshed every 0.1 s. The
// director owns one as its VXStatsOverlay and draws it after the scene when its displayStats
// is on; this file registers the maker before main. Main thread only.

// STD
#include <cstddef>
#include <cstdint>

// Vexel
#include "engine/runtime/VXStatsOverlay.h"

class VXLabelAtlas;

class VXStatsDisplay : public VXStatsOverlay {
    VX_CLASS(VXStatsDisplay)

public:
    bool init() { return true; }
    /// A new display, as the director's overlay maker.
    static Ref<VXStatsOverlay> overlay();

    // Implements VXStatsOverlay.
    /// The labels on the glyph image the director answers for the running device
    /// (VXDirector::getFPSImageData).
    void createLabels() override;
    void removeLabels() override;
    void show(double dt, double secondsPerFrame) override;

    /// (Re)makes the three labels on a glyph image given as PNG bytes (12 glyphs of 12 × 32
    /// points, '.' to '9'). An image that does not decode leaves no labels.
    void createLabels(const uint8_t* data, size_t length);
    /// Frames per second over the last refresh period.
    double frameRate() const { return _frameRate; }

protected:
    // Out of line: the labels' class is only declared here.
    VXStatsDisplay();
    ~VXStatsDisplay() override;

    uint64_t _frames = 0;
    double _accumDt = 0;
    double _frameRate = 0;
    Ref<VXLabelAtlas> _FPSLabel, _SPFLabel, _drawsLabel;
};
