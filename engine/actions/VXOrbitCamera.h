#pragma once
// Swings a node's camera eye around the camera's centre on a sphere: the radius, the
// zenith angle (from the z axis) and the azimuth (in the x-y plane, from x) each run
// from a start value by a delta over the duration. Angles in degrees, the radius in units
// of VXCamera::getZEye. The flip transitions turn their scenes with it.

// Vexel
#include "engine/actions/VXActionCamera.h"

class VXOrbitCamera : public VXActionCamera {
    VX_CLASS(VXOrbitCamera)

public:
    /// angleZ: the zenith angle; angleX: the azimuth. The duration is kept as a double.
    static VXOrbitCamera* actionWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                             float deltaAngleZ, float angleX, float deltaAngleX);
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

    /// The same parameters; the duration narrowed to a float.
    VXOrbitCamera* copy() const override;
    void startWithTarget(VXObject* target) override;
    /// Places the eye at the radius and angles for t.
    void update(double t) override;

    /// Where the running target's camera eye stands around its centre: radius in units of
    /// getZEye, zenith and azimuth in radians. All 0 when the action is not running.
    void sphericalRadius(float* newRadius, float* zenith, float* azimuth) const;

protected:
    VXOrbitCamera() = default;
    using VXActionInterval::initWithDuration;

    float _radius = 0, _deltaRadius = 0;
    float _angleZ = 0, _deltaAngleZ = 0;
    float _angleX = 0, _deltaAngleX = 0;
    float _radZ = 0, _radDeltaZ = 0;
    float _radX = 0, _radDeltaX = 0;
};
