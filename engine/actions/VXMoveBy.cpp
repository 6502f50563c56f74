/*
 * Offsets a node by delta × t through a stacked motion. VXMoveTo reuses the update and only
 * derives the delta from the node's position at start.
 */
#include "engine/actions/VXMoveBy.h"

VXMoveBy* VXMoveBy::actionWithDuration(double duration, CGPoint position) {
    return vxCreate<VXMoveBy>([&](VXMoveBy& a) { return a.initWithDuration(duration, position); });
}

bool VXMoveBy::initWithDuration(double duration, CGPoint position) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _positionDelta = position;
    return true;
}

VXMoveBy* VXMoveBy::copy() const { return actionWithDuration(_duration, _positionDelta); }

VXMoveBy* VXMoveBy::reverse() const { return actionWithDuration(_duration, {-_positionDelta.x, -_positionDelta.y}); }

void VXMoveBy::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    // begin records the node's current position for the motion that update applies.
    _motion.begin(vxTargetNode(target)->position());
}

void VXMoveBy::update(double t) {
    // The offset grows linearly. t = 0 adds nothing and t = 1 adds the whole delta.
    _motion.apply(vxTargetNode(_target), {_positionDelta.x * t, _positionDelta.y * t});
}

VXMoveTo* VXMoveTo::actionWithDuration(double duration, CGPoint position) {
    return vxCreate<VXMoveTo>([&](VXMoveTo& a) { return a.initWithDuration(duration, position); });
}

bool VXMoveTo::initWithDuration(double duration, CGPoint position) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _endPosition = position;
    return true;
}

VXMoveTo* VXMoveTo::copy() const { return actionWithDuration(_duration, _endPosition); }

void VXMoveTo::startWithTarget(VXObject* target) {
    VXMoveBy::startWithTarget(target);
    // Example: end (100,50) with the node at (40,10) gives a delta of (60,40). At t = 0.5, the
    // node is offset by (30,20).
    const CGPoint current = vxTargetNode(target)->position();
    _positionDelta = {_endPosition.x - current.x, _endPosition.y - current.y};
}
