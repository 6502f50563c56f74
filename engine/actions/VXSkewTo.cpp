/*
 * Skew actions. VXSkewTo reads the node's current skew at start, folds it, and turns from there to
 * the end angles. VXSkewBy reuses that start and then replaces the deltas with its fixed amounts,
 * deriving the end angles from them. update sets start + delta × t on both axes, so
 * startWithTarget must run before any update.
 */
#include "engine/actions/VXSkewTo.h"

// STD
#include <cmath>

// Vexel
#include "engine/actions/vxActionTargets.h"

VXSkewTo* VXSkewTo::actionWithDuration(double duration, float skewX, float skewY) {
    return vxCreate<VXSkewTo>([&](VXSkewTo& a) { return a.initWithDuration(duration, skewX, skewY); });
}

bool VXSkewTo::initWithDuration(double duration, float skewX, float skewY) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _endSkewX = skewX;
    _endSkewY = skewY;
    return true;
}

VXSkewTo* VXSkewTo::copy() const { return actionWithDuration(_duration, _endSkewX, _endSkewY); }

void VXSkewTo::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    VXNode* node = vxTargetNode(target);
    // X folds by 180 and Y by 360: the engine has always done so.
    _startSkewX = std::fmod(node->skewX(), 180.0f);
    // fmod keeps the sign of the current skew, so an X skew of -200 starts as -20 before the turn
    // to the end angle is measured.
    _deltaX = vxShortestTurn(_endSkewX - _startSkewX);
    _startSkewY = std::fmod(node->skewY(), 360.0f);
    _deltaY = vxShortestTurn(_endSkewY - _startSkewY);
}

void VXSkewTo::update(double t) {
    VXNode* node = vxTargetNode(_target);
    node->setSkewX(static_cast<float>(_startSkewX + _deltaX * t));
    node->setSkewY(static_cast<float>(_startSkewY + _deltaY * t));
}

VXSkewBy* VXSkewBy::actionWithDuration(double duration, float skewX, float skewY) {
    return vxCreate<VXSkewBy>([&](VXSkewBy& a) { return a.initWithDuration(duration, skewX, skewY); });
}

bool VXSkewBy::initWithDuration(double duration, float skewX, float skewY) {
    // The amounts also pass through as end angles, but startWithTarget overwrites those ends. Only
    // _skewX and _skewY keep the amounts for copy and reverse.
    if (!VXSkewTo::initWithDuration(duration, skewX, skewY)) return false;
    _skewX = skewX;
    _skewY = skewY;
    return true;
}

VXSkewBy* VXSkewBy::copy() const { return actionWithDuration(_duration, _skewX, _skewY); }

VXSkewBy* VXSkewBy::reverse() const { return actionWithDuration(_duration, -_skewX, -_skewY); }

void VXSkewBy::startWithTarget(VXObject* target) {
    VXSkewTo::startWithTarget(target);
    // Replaces the turn that VXSkewTo computed, so a skew-by moves by exactly its amounts, even
    // past 180 or 360, without vxShortestTurn.
    _deltaX = _skewX;
    _deltaY = _skewY;
    // End angles follow from the folded start. For example, an X skew of 190 folds to 10, and an
    // amount of 30 gives an end of 40.
    _endSkewX = _startSkewX + _deltaX;
    _endSkewY = _startSkewY + _deltaY;
}
