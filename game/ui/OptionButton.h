#pragma once
// The glowing planet of the game scene that opens the option panel: it flies in along a
// curve for 5 s on raise, answers taps within its radius only once it has arrived, and
// flies off screen on down. A standard touch handler at priority 0 that claims nothing,
// so the board sees the same touches. Main thread only.

// STD
#include <cstdint>

// Vexel
#include "engine/actions/VXBezierBy.h"
#include "engine/runtime/VXLayer.h"

class OptionButtonDelegate {
public:
    virtual ~OptionButtonDelegate() = default;
    virtual void onClickOptionButton() = 0;
};

class OptionButton : public VXLayer {
    VX_CLASS(OptionButton)

public:
    static OptionButton* node() { return vxCreate<OptionButton>(); }
    /// Places by device at startPoint, glow pulsing, taps ignored until raised.
    bool init() override;

    /// From startPoint along the curve to endPoint in 5 s, then taps are answered.
    void raise();
    /// Taps ignored; off screen to (-100, -100) in 2 s.
    void down();
    void enable() { _isEnable = true; }
    bool isEnable() const { return _isEnable; }
    OptionButtonDelegate* delegate() const { return _delegate; }
    void setDelegate(OptionButtonDelegate* delegate) { _delegate = delegate; }
    CGPoint startPoint() const { return _startPoint; }
    CGPoint endPoint() const { return _endPoint; }
    int32_t touchDistance() const { return _touchDistance; }

    /// A tap closer than touchDistance to the button calls the delegate (when enabled).
    void vxTouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent* event) override;

protected:
    OptionButton() = default;

private:
    OptionButtonDelegate* _delegate = nullptr;  // not retained
    CGPoint _centerPoint;
    CGPoint _startPoint;
    CGPoint _endPoint;
    _vxBezierConfig _raisingPath{};
    bool _isEnable = false;
    int32_t _touchDistance = 0;
};
