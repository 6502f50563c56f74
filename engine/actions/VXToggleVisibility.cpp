/*
 * Inverts the target node's visible flag on every update.
 */
#include "engine/actions/VXToggleVisibility.h"

// Vexel
#include "engine/actions/vxActionTargets.h"

void VXToggleVisibility::update(double) {
    VXNode* node = vxTargetNode(_target);
    node->setVisible(!node->visible());
}
