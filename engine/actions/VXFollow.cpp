/*
 * Moves the target so that the followed node sits at the screen centre, clamping within
 * precomputed bounds when a world rect was given. isDone ends the action once the followed node
 * stops running.
 */
#include "engine/actions/VXFollow.h"

// Vexel
#include "engine/actions/vxActionTargets.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXNode.h"
#include "engine/base/vxPointMath.h"

VXFollow* VXFollow::actionWithTarget(VXNode* followedNode) {
    return vxCreate<VXFollow>([&](VXFollow& a) { return a.initWithTarget(followedNode); });
}

VXFollow* VXFollow::actionWithTarget(VXNode* followedNode, CGRect rect) {
    return vxCreate<VXFollow>([&](VXFollow& a) { return a.initWithTarget(followedNode, rect); });
}

bool VXFollow::initWithTarget(VXNode* followedNode) {
    // A null node fails init, so vxCreate is never handed a follow without a node.
    if (!followedNode || !init()) return false;
    _followedNode = followedNode;
    _boundarySet = false;
    _boundaryFullyCovered = false;
    // The window size is read once here, so a later resize does not change the centring of an
    // existing action.
    const CGSize winSize = VXDirector::sharedDirector()->winSize();
    _fullScreenSize = {winSize.width, winSize.height};
    _halfScreenSize = {winSize.width * 0.5, winSize.height * 0.5};
    return true;
}

bool VXFollow::initWithTarget(VXNode* followedNode, CGRect rect) {
    if (!initWithTarget(followedNode)) return false;
    _boundarySet = true;
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // Example: a 480×320 screen and rect (0,0,1000,600) give left −520, right 0, top 0 and bottom
    // −280. A 300-wide rect gives left 180 and right 0, which the next line averages to 90.
    _leftBoundary = static_cast<float>(-((x + w) - _fullScreenSize.x));
    _rightBoundary = static_cast<float>(-x);
    _topBoundary = static_cast<float>(-y);
    _bottomBoundary = static_cast<float>(-((y + h) - _fullScreenSize.y));
    // A world narrower (or lower) than the screen: centre it on that axis.
    if (_rightBoundary < _leftBoundary) _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) / 2;
    if (_bottomBoundary > _topBoundary) _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) / 2;
    // When both axes are collapsed, the target position can never change, so step returns early.
    _boundaryFullyCovered = _topBoundary == _bottomBoundary && _leftBoundary == _rightBoundary;
    return true;
}

VXFollow* VXFollow::copy() const {
    // The copy is built without a rect, and the computed bounds and sizes are then copied over, so
    // the window size is not read again.
    VXFollow* copy = actionWithTarget(_followedNode);
    copy->_boundarySet = _boundarySet;
    copy->_boundaryFullyCovered = _boundaryFullyCovered;
    copy->_halfScreenSize = _halfScreenSize;
    copy->_fullScreenSize = _fullScreenSize;
    copy->_leftBoundary = _leftBoundary;
    copy->_rightBoundary = _rightBoundary;
    copy->_topBoundary = _topBoundary;
    copy->_bottomBoundary = _bottomBoundary;
    copy->setTag(_tag);
    return copy;
}

void VXFollow::step(double) {
    VXNode* target = vxTargetNode(_target);
    const CGPoint followed = _followedNode->position();
    if (!_boundarySet) {
        // Without bounds, the target is placed so the followed node sits at the half-screen point.
        // Followed at (100,100) on 480×320 gives (140,60).
        target->setPosition({_halfScreenSize.x - followed.x, _halfScreenSize.y - followed.y});
        return;
    }
    if (_boundaryFullyCovered) return;
    const float x = static_cast<float>(_halfScreenSize.x - followed.x);
    const float y = static_cast<float>(_halfScreenSize.y - followed.y);
    // With the 1000×600 bounds above, (140,60) is clamped to (0,0).
    target->setPosition({clampFloat(x, _leftBoundary, _rightBoundary), clampFloat(y, _bottomBoundary, _topBoundary)});
}

// There is no duration, so running is the only condition that ends the action.
bool VXFollow::isDone() const { return !_followedNode->isRunning(); }
