/*
 * Turns a node's X and Y rotation to fixed angles. At start, each current angle is reduced modulo
 * 360 and its difference to the target is passed through vxShortestTurn. update then moves
 * linearly by that difference from the reduced start.
 */
#include "engine/actions/VXRotateTo.h"

// STD
#include <cmath>

// Vexel
#include "engine/actions/vxActionTargets.h"

VXRotateTo* VXRotateTo::actionWithDuration(double duration, float angle) {
    return actionWithDuration(duration, angle, angle);
}

VXRotateTo* VXRotateTo::actionWithDuration(double duration, float angleX, float angleY) {
    return vxCreate<VXRotateTo>([&](VXRotateTo& a) { return a.initWithDuration(duration, angleX, angleY); });
}

bool VXRotateTo::initWithDuration(double duration, float angleX, float angleY) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _dstAngleX = angleX;
    _dstAngleY = angleY;
    return true;
}

VXRotateTo* VXRotateTo::copy() const { return actionWithDuration(_duration, _dstAngleX, _dstAngleY); }

void VXRotateTo::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    VXNode* node = vxTargetNode(target);
    // fmod keeps the sign: from −190° the start stays −190°.
    _startAngleX = std::fmod(node->rotationX(), 360.0f);
    _diffAngleX = vxShortestTurn(_dstAngleX - _startAngleX);
    _startAngleY = std::fmod(node->rotationY(), 360.0f);
    _diffAngleY = vxShortestTurn(_dstAngleY - _startAngleY);
}

void VXRotateTo::update(double t) {
    VXNode* node = vxTargetNode(_target);
    // The node is set from the reduced start, so a node at 370° is set to 10° at the first update.
    node->setRotationX(static_cast<float>(_startAngleX + _diffAngleX * t));
    node->setRotationY(static_cast<float>(_startAngleY + _diffAngleY * t));
}
