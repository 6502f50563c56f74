#pragma once
// A window-sized node that can receive touches and acceleration readings; the game's
// scene layers, boards and buttons derive from it. With touch enabled it registers
// with the director's touch dispatcher when it enters the running scene (before its
// children) and removes itself when it leaves.

// STD
#include <cstdint>

// Vexel
#include "engine/runtime/VXAccelerometerDelegate.h"
#include "engine/runtime/VXNode.h"
#include "engine/runtime/VXTouchAllAtOnceDelegate.h"
#include "engine/runtime/VXTouchOneByOneDelegate.h"

/// Touch modes of a layer.
enum VXTouchesMode : int32_t { kVXTouchesAllAtOnce = 0, kVXTouchesOneByOne = 1 };

class VXLayer : public VXNode,
                public VXAccelerometerDelegate,
                public VXTouchAllAtOnceDelegate,
                public VXTouchOneByOneDelegate {
    VX_CLASS(VXLayer)

public:
    static VXLayer* node() { return vxCreate<VXLayer>(); }
    /// Node defaults; anchor (0.5, 0.5) ignored for position; size = the director's winSize.
    bool init() override;

    /// Adds this layer's handler: standard in mode 0, targeted in mode 1.
    virtual void registerWithTouchDispatcher();
    bool isTouchEnabled() const { return _touchEnabled; }
    void setTouchEnabled(bool enabled);
    void setIsTouchEnabled(bool enabled) { setTouchEnabled(enabled); }
    int64_t touchPriority() const { return _touchPriority; }
    void setTouchPriority(int64_t priority);
    int32_t touchMode() const { return _touchMode; }
    /// Any non-zero mode is one by one.
    void setTouchMode(int32_t mode);
    bool touchSwallow() const { return _touchSwallow; }
    void setTouchSwallow(bool swallow);
    bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    void setAccelerometerEnabled(bool enabled);
    void setIsAccelerometerEnabled(bool enabled) { setAccelerometerEnabled(enabled); }
    /// Sets the platform accelerometer's update interval, in seconds.
    void setAccelerometerInterval(float seconds);

    void onEnter() override;
    void onExit() override;

    /// Claims every touch; one-by-one subclasses replace it.
    bool vxTouchBegan(platform::Touch* touch, const platform::TouchEvent* event) override;

protected:
    VXLayer() = default;

private:
    /// Removes and adds the handler again after a change of its settings.
    void reregister();

    bool _touchEnabled = false;
    int64_t _touchPriority = 0;
    int32_t _touchMode = kVXTouchesAllAtOnce;
    bool _touchSwallow = true;
    bool _accelerometerEnabled = false;
};
