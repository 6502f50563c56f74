#pragma once
// The Endless time bar: a bar progress timer over "bar-normal.png" that fills from the
// left with the value's share of its range, an outline on top, and "bar-alert.png" that
// flashes with a tick (sound 12) when time is short. The images are frames of the
// sprite sheet loaded at launch. Main thread only.

// Vexel
#include "engine/runtime/VXLayer.h"

class VXLabelTTF;
class VXProgressTimer;
class VXSprite;

class ProcessBar : public VXLayer {
    VX_CLASS(ProcessBar)

public:
    static ProcessBar* node() { return vxCreate<ProcessBar>(); }
    /// The alert flash (opacity 0, z 5), the progress timer (bar type, midpoint (0, 0.5),
    /// change rate (1, 0)) and the outline, as children in that order.
    bool init() override;

    /// The range the value is counted in (bar units).
    void setRangeFrom(float min, float max);
    /// Stored clamped to the range (NaN counts as a full bar); the timer shows its share.
    void setCurrentValue(float value);
    float currentValue() const { return _currentValue; }
    /// (value − min) / (max − min), 0 … 1; 0 for an empty range.
    float percentage() const;
    /// The flash: alert image at opacity 100 fading out over 0.8 s, and sound 12.
    void alertOn();

    /// Shows (opacity 255) or hides (0) the value's label; the bar makes no label, so while
    /// none is set this changes nothing.
    void displayLabel(bool show);

    VXProgressTimer* processBar() const { return _processBar.get(); }
    /// The value's label: never made by the bar itself, so null.
    VXLabelTTF* label() const { return _label.get(); }
    VXSprite* alertBar() const { return _alertBar.get(); }
    float minValue() const { return _min; }
    float maxValue() const { return _max; }

protected:
    ProcessBar();
    ~ProcessBar() override;

private:
    Ref<VXProgressTimer> _processBar;
    Ref<VXSprite> _alertBar;
    Ref<VXLabelTTF> _label;
    float _max = 0;
    float _min = 0;
    float _currentValue = 0;
};
