/*
 * Builds an instant action that, on its single update, sets the target node's position to the
 * point stored at init.
 */
#include "engine/actions/VXPlace.h"

// Vexel
#include "engine/actions/vxActionTargets.h"

VXPlace* VXPlace::actionWithPosition(CGPoint position) {
    return vxCreate<VXPlace>([&](VXPlace& a) { return a.initWithPosition(position); });
}

bool VXPlace::initWithPosition(CGPoint position) {
    if (!init()) return false;
    _position = position;
    return true;
}

void VXPlace::update(double) { vxTargetNode(_target)->setPosition(_position); }
