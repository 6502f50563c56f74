/*
 * Two scale actions that share one linear update: on each axis, scale = start + delta × t.
 * VXScaleTo takes delta as the end factor minus the start scale. VXScaleBy runs the same start and
 * then replaces delta, so the end is the start scale times the factor. _endScaleX/Y hold the end
 * values for VXScaleTo and the factors for VXScaleBy.
 */
#include "engine/actions/VXScaleTo.h"

// Vexel
#include "engine/actions/vxActionTargets.h"

VXScaleTo* VXScaleTo::actionWithDuration(double duration, float scale) {
    return actionWithDuration(duration, scale, scale);
}

VXScaleTo* VXScaleTo::actionWithDuration(double duration, float scaleX, float scaleY) {
    return vxCreate<VXScaleTo>([&](VXScaleTo& a) { return a.initWithDuration(duration, scaleX, scaleY); });
}

bool VXScaleTo::initWithDuration(double duration, float scaleX, float scaleY) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return true;
}

VXScaleTo* VXScaleTo::copy() const { return actionWithDuration(_duration, _endScaleX, _endScaleY); }

void VXScaleTo::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _startScaleX = vxTargetNode(target)->scaleX();
    _startScaleY = vxTargetNode(target)->scaleY();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

void VXScaleTo::update(double t) {
    VXNode* node = vxTargetNode(_target);
    node->setScaleX(static_cast<float>(_startScaleX + _deltaX * t));
    node->setScaleY(static_cast<float>(_startScaleY + _deltaY * t));
}

VXScaleBy* VXScaleBy::actionWithDuration(double duration, float scale) {
    return actionWithDuration(duration, scale, scale);
}

VXScaleBy* VXScaleBy::actionWithDuration(double duration, float scaleX, float scaleY) {
    return vxCreate<VXScaleBy>([&](VXScaleBy& a) { return a.initWithDuration(duration, scaleX, scaleY); });
}

VXScaleBy* VXScaleBy::copy() const { return actionWithDuration(_duration, _endScaleX, _endScaleY); }

// Scaling by 2 and then by its reverse, 0.5, brings the scale back to where it began.
VXScaleBy* VXScaleBy::reverse() const { return actionWithDuration(_duration, 1 / _endScaleX, 1 / _endScaleY); }

void VXScaleBy::startWithTarget(VXObject* target) {
    VXScaleTo::startWithTarget(target);
    // Example: a start scale of 1.5 and a factor of 2 give delta 1.5 × 2 − 1.5 = 1.5, ending at 3.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}
