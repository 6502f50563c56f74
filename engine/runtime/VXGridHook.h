#pragma once
// What a node's visit asks of its grid effect. A node with an active grid draws itself and
// its children into the grid's texture instead of the screen, and the grid then draws that
// picture through its deformed mesh. The grids (engine/effects) implement this, so nodes and
// batches call them without knowing any grid code. Main thread only.

// Vexel
#include "engine/base/VXObject.h"

class VXNode;

class VXGridHook : public VXObject {
public:
    /// Only an active grid captures and redraws its node.
    virtual bool isActive() const = 0;
    /// Before the node draws: sends drawing into the grid's texture with a pixel projection.
    virtual void beforeDraw() = 0;
    /// After the node and its children drew: restores the target and projection, applies the
    /// node's camera and draws the captured picture through the mesh.
    virtual void afterDraw(VXNode* target) = 0;
};
