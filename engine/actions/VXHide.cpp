/*
 * Hides the target node on update. The reverse is a fresh VXShow.
 */
#include "engine/actions/VXHide.h"

// Vexel
#include "engine/actions/VXShow.h"
#include "engine/actions/vxActionTargets.h"

VXActionInstant* VXHide::reverse() const { return VXShow::action(); }

void VXHide::update(double) { vxTargetNode(_target)->setVisible(false); }
