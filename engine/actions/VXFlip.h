#pragma once
// Flip a sprite's image at once, horizontally (VXFlipX) or vertically (VXFlipY).
// Each reverses into the opposite flip.

// Vexel
#include "engine/runtime/VXAction.h"

class VXFlipX : public VXActionInstant {
    VX_CLASS(VXFlipX)

public:
    static VXFlipX* actionWithFlipX(bool flipX);
    bool initWithFlipX(bool flipX);

    VXFlipX* copy() const override { return actionWithFlipX(_flipX); }
    VXFlipX* reverse() const override { return actionWithFlipX(!_flipX); }
    /// The target must be a sprite; any other target is left alone and logged.
    void update(double t) override;

protected:
    VXFlipX() = default;

private:
    bool _flipX = false;
};

class VXFlipY : public VXActionInstant {
    VX_CLASS(VXFlipY)

public:
    static VXFlipY* actionWithFlipY(bool flipY);
    bool initWithFlipY(bool flipY);

    VXFlipY* copy() const override { return actionWithFlipY(_flipY); }
    VXFlipY* reverse() const override { return actionWithFlipY(!_flipY); }
    /// The target must be a sprite; any other target is left alone and logged.
    void update(double t) override;

protected:
    VXFlipY() = default;

private:
    bool _flipY = false;
};
