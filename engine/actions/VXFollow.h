#pragma once
// Keeps a followed node in view by moving the target (usually a layer) opposite to it,
// optionally inside a world boundary. Runs until the followed node leaves the running scene.

// Vexel
#include "engine/runtime/VXAction.h"
#include "platform/CGGeometry.h"

class VXNode;

class VXFollow : public VXAction {
    VX_CLASS(VXFollow)

public:
    /// followedNode is retained.
    static VXFollow* actionWithTarget(VXNode* followedNode);
    /// rect: the world in points; the view never shows outside it.
    static VXFollow* actionWithTarget(VXNode* followedNode, CGRect rect);
    bool initWithTarget(VXNode* followedNode);
    bool initWithTarget(VXNode* followedNode, CGRect rect);

    /// The same node and boundary, carrying the tag.
    VXFollow* copy() const override;

    /// Moves the target; dt is not used.
    void step(double dt) override;
    /// The followed node is not running.
    bool isDone() const override;

    bool boundarySet() const { return _boundarySet; }
    void setBoundarySet(bool boundarySet) { _boundarySet = boundarySet; }

protected:
    VXFollow() = default;

private:
    Ref<VXNode> _followedNode;
    bool _boundarySet = false;
    bool _boundaryFullyCovered = false;
    CGPoint _halfScreenSize;
    CGPoint _fullScreenSize;
    float _leftBoundary = 0, _rightBoundary = 0, _topBoundary = 0, _bottomBoundary = 0;
};
