/*
 * Both instant grid actions act only on the target node's grid while it is active; on a node
 * without an active grid they do nothing.
 */
#include "engine/effects/VXGridInstant.h"

// Vexel
#include "engine/actions/vxActionTargets.h"
#include "engine/effects/VXGridBase.h"

namespace {

/// The target node's grid when it is active, else nullptr.
VXGridBase* activeGrid(VXObject* target) {
    auto* grid = dynamic_cast<VXGridBase*>(vxTargetNode(target)->grid());
    return grid && grid->active() ? grid : nullptr;
}

}  // namespace

void VXStopGrid::startWithTarget(VXObject* target) {
    VXActionInstant::startWithTarget(target);
    if (VXGridBase* grid = activeGrid(target)) grid->setActive(false);
}

bool VXReuseGrid::initWithTimes(int32_t times) {
    if (!init()) return false;
    _times = times;
    return true;
}

void VXReuseGrid::startWithTarget(VXObject* target) {
    VXActionInstant::startWithTarget(target);
    // Counts add up, so two VXReuseGrid actions of 1 allow two takeovers.
    if (VXGridBase* grid = activeGrid(target)) grid->setReuseGrid(grid->reuseGrid() + _times);
}
