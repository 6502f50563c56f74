/*
 * Turns a node by fixed X and Y angles over the duration, measured from the rotation it has when
 * started. startWithTarget records the starting angles, and update adds angle × t to each. A later
 * start from a different rotation therefore turns by the same amount from there.
 */
#include "engine/actions/VXRotateBy.h"

// Vexel
#include "engine/actions/vxActionTargets.h"

VXRotateBy* VXRotateBy::actionWithDuration(double duration, float angle) {
    return actionWithDuration(duration, angle, angle);
}

VXRotateBy* VXRotateBy::actionWithDuration(double duration, float angleX, float angleY) {
    return vxCreate<VXRotateBy>([&](VXRotateBy& a) { return a.initWithDuration(duration, angleX, angleY); });
}

bool VXRotateBy::initWithDuration(double duration, float angleX, float angleY) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _angleX = angleX;
    _angleY = angleY;
    return true;
}

VXRotateBy* VXRotateBy::copy() const { return actionWithDuration(_duration, _angleX, _angleY); }

VXRotateBy* VXRotateBy::reverse() const { return actionWithDuration(_duration, -_angleX, -_angleY); }

void VXRotateBy::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _startAngleX = vxTargetNode(target)->rotationX();
    _startAngleY = vxTargetNode(target)->rotationY();
}

void VXRotateBy::update(double t) {
    VXNode* node = vxTargetNode(_target);
    // Example: a start of 30°, an angle of 90° and t = 0.5 give 75°.
    node->setRotationX(static_cast<float>(_startAngleX + _angleX * t));
    node->setRotationY(static_cast<float>(_startAngleY + _angleY * t));
}
