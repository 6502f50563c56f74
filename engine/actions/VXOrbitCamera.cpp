/*
 * Orbits a node's camera eye around a centre using spherical coordinates. Angles in degrees are
 * converted to radians with single-precision constants. The radius is scaled by VXCamera::getZEye,
 * which sphericalRadius divides back out when it reads the eye's current spherical position.
 */
#include "engine/actions/VXOrbitCamera.h"

// STD
#include <algorithm>
#include <cfloat>
#include <cmath>

// Vexel
#include "engine/actions/vxActionTargets.h"
#include "engine/runtime/VXCamera.h"

namespace {
// π/180 rounded to single precision before it multiplies.
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

VXOrbitCamera* VXOrbitCamera::actionWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    return vxCreate<VXOrbitCamera>([&](VXOrbitCamera& a) {
        return a.initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    });
}

bool VXOrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    // The angle deltas are converted once, since they do not change.
    _radDeltaZ = _deltaAngleZ * kRadiansPerDegree;
    _radDeltaX = _deltaAngleX * kRadiansPerDegree;
    return true;
}

VXOrbitCamera* VXOrbitCamera::copy() const {
    return actionWithDuration(static_cast<float>(_duration), _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX,
                              _deltaAngleX);
}

void VXOrbitCamera::startWithTarget(VXObject* target) {
    VXActionCamera::startWithTarget(target);
    // The start angles are converted again on each start.
    _radZ = _angleZ * kRadiansPerDegree;
    _radX = _angleX * kRadiansPerDegree;
}

void VXOrbitCamera::update(double t) {
    // Radius and angles grow linearly with t. For example, radius 1 with deltaRadius 1 at t = 0.5
    // gives 1.5 × getZEye().
    const float r = static_cast<float>((_radius + _deltaRadius * t) * VXCamera::getZEye());
    const float za = static_cast<float>(_radZ + _radDeltaZ * t);
    const float xa = static_cast<float>(_radX + _radDeltaX * t);
    // za is measured from the z axis and xa around it. With za = 0 the eye sits straight along z,
    // at k = r plus the centre offset.
    const float i = std::sin(za) * std::cos(xa) * r + _centerXOrig;
    const float j = std::sin(za) * std::sin(xa) * r + _centerYOrig;
    const float k = std::cos(za) * r + _centerZOrig;
    vxTargetNode(_target)->camera()->setEyeX(i, j, k);
}

void VXOrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) const {
    *newRadius = *zenith = *azimuth = 0;
    if (!_target) return;
    const VXCamera* camera = vxTargetNode(_target)->camera();
    float ex, ey, ez, cx, cy, cz;
    camera->eyeX(&ex, &ey, &ez);
    camera->centerX(&cx, &cy, &cz);
    const float x = ex - cx, y = ey - cy, z = ez - cz;

    float r = std::sqrt(x * x + y * y + z * z);
    // FLT_EPSILON keeps the divisions finite. When the eye equals the centre, z / r is 0, so the
    // zenith is π/2, and y / s is 0, so the azimuth is 0.
    if (r == 0) r = FLT_EPSILON;
    float s = std::sqrt(x * x + y * y);
    if (s == 0) s = FLT_EPSILON;
    // Rounding can carry a ratio just past ±1, where acos and asin answer NaN.
    *zenith = std::acos(std::clamp(z / r, -1.0f, 1.0f));
    *azimuth = std::asin(std::clamp(y / s, -1.0f, 1.0f));
    // asin only covers −π/2..π/2, so a negative x mirrors the azimuth into the other half-plane.
    if (x < 0) *azimuth = kPi - *azimuth;
    *newRadius = r / VXCamera::getZEye();
}
