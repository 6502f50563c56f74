#pragma once
// The effects that bend the continuous mesh: waves, flips, lens, ripple, shake, liquid, twirl
// and page turn. Each update reads the original vertices and writes the current ones; none
// allocates. Main thread only.

// STD
#include <cstdint>

// Vexel
#include "engine/effects/VXAmplitudeEffect.h"
#include "engine/effects/VXGridAction.h"

/// z waves across the picture.
class VXWaves3D : public VXWaveEffect<VXWaves3D, VXGrid3DAction> {
    VX_CLASS(VXWaves3D)

public:
    /// z += sin(2π·t·waves + 0.01·(x + y)) · A.
    void update(double t) override;

protected:
    VXWaves3D() = default;
};

/// Turns the picture over around its vertical middle; the grid is always 1 × 1.
class VXFlipX3D : public VXGrid3DAction {
    VX_CLASS(VXFlipX3D)

public:
    static VXFlipX3D* actionWithDuration(double duration);
    bool initWithDuration(double duration);
    /// Throws VXException ("FlipX3D" / "Grid size must be (1,1)") for any other size.
    bool initWithSize(CGSize gridSize, double duration);

    VXGrid3DAction* copy() const override;
    void update(double t) override;

protected:
    VXFlipX3D() = default;
    /// The flipping coordinate: false x (columns), true y (rows).
    virtual bool alongY() const { return false; }
};

/// Turns the picture over around its horizontal middle.
class VXFlipY3D : public VXFlipX3D {
    VX_CLASS(VXFlipY3D)

public:
    static VXFlipY3D* actionWithDuration(double duration);
    VXGrid3DAction* copy() const override;

protected:
    VXFlipY3D() = default;
    bool alongY() const override { return true; }
};

/// A lens bulging the picture in z around a position; computed again only when it moves.
class VXLens3D : public VXGrid3DAction {
    VX_CLASS(VXLens3D)

public:
    static VXLens3D* actionWithDuration(double duration, CGSize gridSize, CGPoint position, float radius);
    bool initWithDuration(double duration, CGSize gridSize, CGPoint position, float radius);
    static VXLens3D* actionWithPosition(CGPoint position, float radius, CGSize gridSize, double duration) {
        return actionWithDuration(duration, gridSize, position, radius);
    }
    bool initWithPosition(CGPoint position, float radius, CGSize gridSize, double duration) {
        return initWithDuration(duration, gridSize, position, radius);
    }

    VXLens3D* copy() const override;
    /// Marks the lens dirty, so a restarted lens draws again on its fresh grid.
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

    CGPoint position() const { return _position; }
    /// Marks the lens dirty when the position changes.
    void setPosition(CGPoint position);
    float lensEffect() const { return _lensEffect; }
    /// The exponent; takes effect at the next recomputation.
    void setLensEffect(float lensEffect) { _lensEffect = lensEffect; }

protected:
    VXLens3D() = default;

private:
    CGPoint _position{-1, -1};
    float _radius = 0;
    float _lensEffect = 0.7f;
    bool _dirty = false;
};

/// Circular z waves from a position, fading out toward the radius.
class VXRipple3D : public VXAmplitudeEffect<VXGrid3DAction> {
    VX_CLASS(VXRipple3D)

public:
    static VXRipple3D* actionWithDuration(double duration, CGSize gridSize, CGPoint position, float radius,
                                          int64_t waves, float amplitude);
    bool initWithDuration(double duration, CGSize gridSize, CGPoint position, float radius, int64_t waves,
                          float amplitude);
    static VXRipple3D* actionWithPosition(CGPoint position, float radius, int32_t waves, float amplitude,
                                          CGSize gridSize, double duration) {
        return actionWithDuration(duration, gridSize, position, radius, waves, amplitude);
    }
    bool initWithPosition(CGPoint position, float radius, int32_t waves, float amplitude, CGSize gridSize,
                          double duration) {
        return initWithDuration(duration, gridSize, position, radius, waves, amplitude);
    }

    VXRipple3D* copy() const override;
    void update(double t) override;

    CGPoint position() const { return _position; }
    void setPosition(CGPoint position) { _position = position; }

protected:
    VXRipple3D() = default;

private:
    CGPoint _position{};
    float _radius = 0;
    int64_t _waves = 0;
};

/// Every vertex jitters by range points at every update (drawn from the effects' own generator).
class VXShaky3D : public VXGrid3DAction {
    VX_CLASS(VXShaky3D)

public:
    static VXShaky3D* actionWithDuration(double duration, CGSize gridSize, int32_t range, bool shakeZ);
    bool initWithDuration(double duration, CGSize gridSize, int32_t range, bool shakeZ);
    static VXShaky3D* actionWithRange(int32_t range, bool shakeZ, CGSize gridSize, double duration) {
        return actionWithDuration(duration, gridSize, range, shakeZ);
    }
    bool initWithRange(int32_t range, bool shakeZ, CGSize gridSize, double duration) {
        return initWithDuration(duration, gridSize, range, shakeZ);
    }

    VXShaky3D* copy() const override;
    /// Offsets −range…range − 1 drawn x, y (and z with shakeZ) per vertex; none below range 1.
    void update(double t) override;

protected:
    VXShaky3D() = default;

private:
    int32_t _randrange = 0;
    bool _shakeZ = false;
};

/// The inner vertices sway in x and y like a liquid surface; the border stays.
class VXLiquid : public VXWaveEffect<VXLiquid, VXGrid3DAction> {
    VX_CLASS(VXLiquid)

public:
    /// Inner vertices: x and y += sin(2π·t·waves + 0.01·(x or y)) · A.
    void update(double t) override;

protected:
    VXLiquid() = default;
};

/// Flat waves: x sways with y (vertical) and y with x (horizontal).
class VXWaves : public VXAmplitudeEffect<VXGrid3DAction> {
    VX_CLASS(VXWaves)

public:
    static VXWaves* actionWithDuration(double duration, CGSize gridSize, uint64_t waves, float amplitude,
                                       bool horizontal, bool vertical);
    bool initWithDuration(double duration, CGSize gridSize, uint64_t waves, float amplitude, bool horizontal,
                          bool vertical);
    static VXWaves* actionWithWaves(int32_t waves, float amplitude, bool horizontal, bool vertical, CGSize gridSize,
                                    double duration) {
        return actionWithDuration(duration, gridSize, static_cast<uint64_t>(waves), amplitude, horizontal, vertical);
    }
    bool initWithWaves(int32_t waves, float amplitude, bool horizontal, bool vertical, CGSize gridSize,
                       double duration) {
        return initWithDuration(duration, gridSize, static_cast<uint64_t>(waves), amplitude, horizontal, vertical);
    }

    VXWaves* copy() const override;
    void update(double t) override;

protected:
    VXWaves() = default;

private:
    uint64_t _waves = 0;
    bool _vertical = false;
    bool _horizontal = false;
};

/// Turns the picture around a position, more the farther a vertex is from the grid's middle.
class VXTwirl : public VXAmplitudeEffect<VXGrid3DAction> {
    VX_CLASS(VXTwirl)

public:
    static VXTwirl* actionWithDuration(double duration, CGSize gridSize, CGPoint position, uint64_t twirls,
                                       float amplitude);
    bool initWithDuration(double duration, CGSize gridSize, CGPoint position, uint64_t twirls, float amplitude);
    static VXTwirl* actionWithPosition(CGPoint position, int32_t twirls, float amplitude, CGSize gridSize,
                                       double duration) {
        return actionWithDuration(duration, gridSize, position, static_cast<uint64_t>(twirls), amplitude);
    }
    bool initWithPosition(CGPoint position, int32_t twirls, float amplitude, CGSize gridSize, double duration) {
        return initWithDuration(duration, gridSize, position, static_cast<uint64_t>(twirls), amplitude);
    }

    VXTwirl* copy() const override;
    void update(double t) override;

    CGPoint position() const { return _position; }
    void setPosition(CGPoint position) { _position = position; }

protected:
    VXTwirl() = default;

private:
    CGPoint _position{};
    uint64_t _twirls = 0;
};

/// Curls the picture up from its bottom-right corner like a turning page.
class VXPageTurn3D : public VXGridActionClass<VXPageTurn3D, VXGrid3DAction> {
    VX_CLASS(VXPageTurn3D)

public:
    /// At t = 1 the page stands edge-on: the limit (x 0, z 0.5) instead of a division by 0.
    void update(double t) override;

protected:
    VXPageTurn3D() = default;
};
