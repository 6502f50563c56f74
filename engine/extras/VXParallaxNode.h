#pragma once
// A node that moves each child by its own ratio of the node's movement, so that layers at
// different depths scroll at different speeds: on screen a child stands at P·ratio + offset,
// P being the node's absolute position (the sum of its and its ancestors' positions; scale,
// rotation and anchor points are not applied). Children come only through the addChild
// that takes a ratio and an offset; each has a CGPointObject record, kept in the order of
// adding and dropped with the child. Whenever P changes, the next visit places every child
// again. Main thread only.

// STD
#include <cstdint>
#include <utility>

// Vexel
#include "engine/runtime/VXNode.h"
#include "engine/base/vxObjectArray.h"

class VXParallaxNode : public VXNode {
    VX_CLASS(VXParallaxNode)

public:
    static VXParallaxNode* node() { return vxCreate<VXParallaxNode>(); }
    /// An empty record array (capacity 5); last position (−100, −100).
    bool init() override;

    using VXNode::addChild;
    /// Adds nothing (one log line): a child needs a ratio and an offset.
    void addChild(VXNode* child, int64_t z, int64_t tag) override;
    /// Adds child with its own tag, a record of ratio and offset, and places it at the node's
    /// position times ratio plus offset. A child the node refuses gets no record.
    void addChild(VXNode* child, int64_t z, CGPoint ratio, CGPoint offset);
    /// Drops the child's record (if any), then the child.
    void removeChild(VXNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    /// The node's position plus the positions of all its ancestors.
    CGPoint absolutePosition_() const;
    /// Places the children again when the absolute position changed, then the plain visit.
    void visit() override;

    /// The records (CGPointObject), in the order the children were added.
    vxArray* parallaxArray() const { return _parallaxArray.get(); }
    /// Takes over array (retaining its records) and frees the one held before.
    void setParallaxArray(vxArrayPtr array) { _parallaxArray = std::move(array); }

protected:
    VXParallaxNode() = default;

private:
    vxArrayPtr _parallaxArray;
    CGPoint _lastPosition;
};
