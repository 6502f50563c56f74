#pragma once
// What the node-changing actions share: reaching their target as a node or as a
// colour node, and the rule by which position actions stack.

// STD
#include <cassert>

// Vexel
#include "engine/runtime/VXNode.h"
#include "engine/runtime/VXRGBAProtocol.h"
#include "platform/CGGeometry.h"

/// The target of a node action; asserts that it is one.
inline VXNode* vxTargetNode(VXObject* target) {
    assert(dynamic_cast<VXNode*>(target) && "this action runs on nodes only");
    return static_cast<VXNode*>(target);
}

/// The colour-and-opacity side of a target; asserts that it has one.
inline VXRGBAProtocol* vxTargetRGBA(VXObject* target) {
    auto* rgba = dynamic_cast<VXRGBAProtocol*>(target);
    assert(rgba && "this action runs on nodes with colour and opacity only");
    return rgba;
}

/// Position actions add their own motion to whatever else moved the node since their
/// last update, so two moves on one node add up and a position set meanwhile stays as an offset.
struct vxStackedMotion {
    CGPoint start;     // where the action's own motion is measured from
    CGPoint previous;  // what the action set last

    void begin(CGPoint current) { start = previous = current; }
    /// Moves node to start + offset after folding in what moved it since the last apply.
    void apply(VXNode* node, CGPoint offset) {
        const CGPoint current = node->position();
        start.x += current.x - previous.x;
        start.y += current.y - previous.y;
        previous = {start.x + offset.x, start.y + offset.y};
        node->setPosition(previous);
    }
};

/// An angle difference folded into −180..180 (one fold each way), so a turn takes the short way.
inline float vxShortestTurn(float diff) {
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    return diff;
}
