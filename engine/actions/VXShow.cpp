/*
 * Sets the target node visible in a single update; reverse returns a new hide action.
 */
#include "engine/actions/VXShow.h"

// Vexel
#include "engine/actions/VXHide.h"
#include "engine/actions/vxActionTargets.h"

VXActionInstant* VXShow::reverse() const { return VXHide::action(); }

void VXShow::update(double) { vxTargetNode(_target)->setVisible(true); }
