/*
 * Creates camera actions and, at start, reads the target node's camera centre, eye and up vectors
 * into the stored originals; update is left to subclasses, and reverse wraps a fresh copy in a
 * time-reversing action.
 */
#include "engine/actions/VXActionCamera.h"

// Vexel
#include "engine/actions/VXReverseTime.h"
#include "engine/actions/vxActionTargets.h"
#include "engine/runtime/VXCamera.h"

VXActionCamera* VXActionCamera::actionWithDuration(double duration) {
    return vxCreate<VXActionCamera>([&](VXActionCamera& a) { return a.initWithDuration(duration); });
}

VXActionCamera* VXActionCamera::copy() const { return actionWithDuration(_duration); }

VXActionInterval* VXActionCamera::reverse() const { return VXReverseTime::actionWithAction(copy()); }

void VXActionCamera::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    const VXCamera* camera = vxTargetNode(target)->camera();
    // Each getter fills three floats through pointers, so each original holds x, y and z.
    camera->centerX(&_centerXOrig, &_centerYOrig, &_centerZOrig);
    camera->eyeX(&_eyeXOrig, &_eyeYOrig, &_eyeZOrig);
    camera->upX(&_upXOrig, &_upYOrig, &_upZOrig);
}
