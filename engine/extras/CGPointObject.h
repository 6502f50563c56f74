#pragma once
// The parallax node's record of one child: how much of the node's movement the child
// follows per axis, and where it stands when the node is at the origin. The child is a
// back reference: the parallax node owns its children.

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

class VXNode;

class CGPointObject : public VXObject {
    VX_CLASS(CGPointObject)

public:
    /// Autoreleased record of ratio and offset (points), no child yet.
    static CGPointObject* pointWithCGPoint(CGPoint ratio, CGPoint offset);
    bool initWithCGPoint(CGPoint ratio, CGPoint offset);

    CGPoint ratio() const { return _ratio; }
    void setRatio(CGPoint ratio) { _ratio = ratio; }
    CGPoint offset() const { return _offset; }
    void setOffset(CGPoint offset) { _offset = offset; }
    /// Not retained.
    VXNode* child() const { return _child; }
    void setChild(VXNode* child) { _child = child; }

protected:
    CGPointObject() = default;

private:
    CGPoint _ratio;
    CGPoint _offset;
    VXNode* _child = nullptr;
};
