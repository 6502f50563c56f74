/*
 * Implements the scene-graph node: its cached affine transform, its children sorted by z-order,
 * drawing through visit, the lifecycle callbacks, and the forwarding of actions and timers.
 * Geometry setters mark the transform and its inverse dirty, and they are rebuilt lazily when next
 * read. Children are appended unsorted and sorted once per visit while the order flag is set, by
 * z-order and then arrival stamp. visit pushes the matrix, applies any active grid and this node's
 * transform, draws negative-z children, then the node, then the rest.
 */
#include "engine/runtime/VXNode.h"

// STD
#include <cmath>
#include <cstdio>

// Vexel
#include "engine/runtime/VXActionManager.h"
#include "engine/runtime/VXCamera.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGridHook.h"
#include "engine/runtime/VXScheduler.h"
#include "engine/base/vxMat4.h"
#include "engine/base/vxMatrixStack.h"
#include "platform/Log.h"
#include "platform/Touch.h"

namespace {

// Stamps the order in which children arrive, the tie-break of equal z-orders.
uint64_t globalOrderOfArrival = 1;

}  // namespace

template <class Step>
void VXNode::forEachChild(Step step) {
    if (!_children) return;
    // Callbacks may add or remove children: walk by index, the array and the current
    // child retained.
    Ref<VXArray> children = _children;
    // count is read on every pass, so a child appended by a callback is visited too, and a
    // shrinking array ends the loop early.
    for (uint64_t i = 0; i < children->count(); ++i) {
        // The retained reference keeps the child alive through its call even when that call
        // removes it from this node.
        Ref<VXNode> child(static_cast<VXNode*>(children->objectAtIndex(i)));
        step(child.get());
    }
}

VXNode::VXNode() = default;

VXNode* VXNode::node() { return vxCreate<VXNode>(); }

bool VXNode::init() {
    VXDirector* director = VXDirector::sharedDirector();
    setActionManager(director->actionManager());
    setScheduler(director->scheduler());
    return true;
}

VXNode::~VXNode() {
    if (_children) {
        // Children held elsewhere may outlive this node and must not point back at it.
        for (VXObject* child : *_children) static_cast<VXNode*>(child)->_parent = nullptr;
    }
}

std::string VXNode::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | Tag = %ld>", className(), static_cast<const void*>(this),
                  static_cast<long>(_tag));
    return text;
}

// Geometry.

void VXNode::setRotation(float rotation) {
    _rotationX = _rotationY = rotation;
    setTransformDirty();
}

void VXNode::setRotationX(float rotation) {
    _rotationX = rotation;
    setTransformDirty();
}

void VXNode::setRotationY(float rotation) {
    _rotationY = rotation;
    setTransformDirty();
}

void VXNode::setScale(float scale) {
    _scaleX = _scaleY = scale;
    setTransformDirty();
}

void VXNode::setScaleX(float scale) {
    _scaleX = scale;
    setTransformDirty();
}

void VXNode::setScaleY(float scale) {
    _scaleY = scale;
    setTransformDirty();
}

void VXNode::setSkewX(float skew) {
    _skewX = skew;
    setTransformDirty();
}

void VXNode::setSkewY(float skew) {
    _skewY = skew;
    setTransformDirty();
}

void VXNode::setPosition(CGPoint position) {
    _position = position;
    setTransformDirty();
}

void VXNode::setAnchorPoint(CGPoint anchor) {
    if (anchor == _anchorPoint) return;
    _anchorPoint = anchor;
    // The anchor is stored relative to the size. Size 100x50 with anchor (0.5, 0.5) gives (50, 25)
    // in points.
    _anchorPointInPoints = {_contentSize.width * anchor.x, _contentSize.height * anchor.y};
    setTransformDirty();
}

void VXNode::setContentSize(CGSize size) {
    if (size == _contentSize) return;
    _contentSize = size;
    // Keeps the anchor's relative place when the size changes: the same anchor on 200x50 gives
    // (100, 25).
    _anchorPointInPoints = {size.width * _anchorPoint.x, size.height * _anchorPoint.y};
    setTransformDirty();
}

void VXNode::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    setTransformDirty();
}

CGRect VXNode::boundingBox() {
    CGRect rect = CGRectMake(0, 0, _contentSize.width, _contentSize.height);
    // Gives the axis-aligned box around the transformed rectangle, so a 100x50 node turned 90
    // degrees yields a 50x100 box.
    return CGRectApplyAffineTransform(rect, nodeToParentTransform());
}

// Children.

void VXNode::childrenAlloc() { _children = Ref<VXArray>(VXArray::arrayWithCapacity(4)); }

uint64_t VXNode::childrenCount() const { return _children ? _children->count() : 0; }

void VXNode::addChild(VXNode* child, int64_t z, int64_t tag) {
    if (!child) return;
    // A second parent, or a cycle, would make visit recurse forever.
    if (child->_parent) {
        logLine("VXNode: child %s already has a parent", child->description().c_str());
        return;
    }
    // Walks up from this node; meeting the child means the child is this node or one of its
    // ancestors.
    for (VXNode* ancestor = this; ancestor; ancestor = ancestor->_parent) {
        if (ancestor == child) {
            logLine("VXNode: cannot add %s to itself or to one of its descendants", child->description().c_str());
            return;
        }
    }
    if (!_children) childrenAlloc();
    // The child is appended; its place in drawing order is settled by sortAllChildren at the next
    // visit.
    insertChild(child, z);
    child->_tag = tag;
    child->setParent(this);
    // Later additions get larger stamps, so children with equal z-orders draw in the order they
    // were added.
    child->setOrderOfArrival(globalOrderOfArrival++);
    // A child joining a running tree enters at once with its subtree and resumes its paused
    // actions and timers.
    if (_isRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void VXNode::addChild(VXNode* child, int64_t z) {
    // Keeps the child's own tag; the one-argument form below also keeps its z-order.
    if (child) addChild(child, z, child->_tag);
}

void VXNode::addChild(VXNode* child) {
    if (child) addChild(child, child->_zOrder, child->_tag);
}

VXNode* VXNode::getChildByTag(int64_t tag) const {
    if (!_children) return nullptr;
    for (VXObject* object : *_children) {
        auto* child = static_cast<VXNode*>(object);
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

void VXNode::removeChild(VXNode* child, bool cleanup) {
    // Only a current child is detached; any other node is ignored.
    if (!child || !_children || !_children->containsObject(child)) return;
    detachChild(child, cleanup);
}

void VXNode::removeChildByTag(int64_t tag, bool cleanup) {
    if (VXNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void VXNode::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void VXNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!_children) return;
    // Callbacks may change the array: walk a snapshot, then remove exactly its nodes.
    Ref<VXArray> leaving = _children->copy();
    for (VXObject* object : *leaving) {
        auto* child = static_cast<VXNode*>(object);
        // Exit callbacks run before cleanup, and the back reference is cleared last, as in
        // detachChild.
        if (_isRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
    // Removes exactly the snapshot's nodes, so a child added by a callback during the walk stays.
    _children->removeObjectsInArray(leaving);
}

void VXNode::detachChild(VXNode* child, bool cleanup) {
    // Holds the child until this method returns, since removeObject may drop the last reference to
    // it.
    Ref<VXNode> keep(child);
    if (_isRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    _children->removeObject(child);
}

void VXNode::insertChild(VXNode* child, int64_t z) {
    _isReorderChildDirty = true;
    _children->addObject(child);
    child->_setZOrder(z);
}

void VXNode::reorderChild(VXNode* child, int64_t z) {
    if (!child) return;
    _isReorderChildDirty = true;
    // A fresh stamp puts the child after its siblings with the same z-order.
    child->setOrderOfArrival(globalOrderOfArrival++);
    child->_setZOrder(z);
}

void VXNode::setZOrder(int64_t z) {
    _setZOrder(z);
    // The parent stores z again and re-stamps the node; without a parent only the field changes.
    if (_parent) _parent->reorderChild(this, z);
}

void VXNode::sortAllChildren() {
    if (!_isReorderChildDirty) return;
    // Insertion sort: the array is almost always sorted already, and it is stable.
    VXObject** slots = _children ? _children->data->slots : nullptr;
    const uint64_t count = _children ? _children->count() : 0;
    for (uint64_t i = 1; i < count; ++i) {
        auto* moving = static_cast<VXNode*>(slots[i]);
        uint64_t j = i;
        while (j > 0) {
            auto* before = static_cast<VXNode*>(slots[j - 1]);
            // moving goes before 'before' when its z-order is lower, or equal with an earlier
            // stamp. For example, z/stamp [0/5, -1/6, 0/3] becomes [-1/6, 0/3, 0/5].
            const bool after = moving->_zOrder < before->_zOrder ||
                               (moving->_zOrder == before->_zOrder && moving->_orderOfArrival < before->_orderOfArrival);
            if (!after) break;
            slots[j] = slots[j - 1];
            --j;
        }
        slots[j] = moving;
    }
    _isReorderChildDirty = false;
}

// Drawing.

void VXNode::visit() {
    // An invisible node skips its whole subtree, children included.
    if (!_visible) return;
    // Paired with popMatrix at the end, so this node's transform reaches only itself and its
    // children.
    pushMatrix();
    // Held for the visit: a draw that replaces the grid must still end the capture it began.
    const Ref<VXGridHook> grid = gridBeforeDraw(false);
    transform();
    if (_children && _children->count() > 0) {
        sortAllChildren();
        uint64_t i = 0;
        // Drawing must not change the tree, but a draw that does so must not crash.
        for (; i < _children->count(); ++i) {
            auto* child = static_cast<VXNode*>(_children->objectAtIndex(i));
            // Children are sorted, so the first non-negative z-order ends the back part. If all
            // are negative, draw comes after all of them.
            if (child->_zOrder >= 0) break;
            child->visit();
        }
        draw();
        for (; i < _children->count(); ++i) static_cast<VXNode*>(_children->objectAtIndex(i))->visit();
    } else {
        draw();
    }
    // Clears the stamp after drawing, so a sibling later re-stamped by addChild or reorderChild
    // sorts after this one at equal z-order.
    _orderOfArrival = 0;
    // Ends the grid capture before popMatrix, the reverse of how it began.
    gridAfterDraw(grid.get());
    popMatrix();
}

Ref<VXGridHook> VXNode::gridBeforeDraw(bool withAncestors) {
    if (!_grid || !_grid->isActive()) return nullptr;
    Ref<VXGridHook> grid = _grid;
    grid->beforeDraw();
    // After beforeDraw, re-applies every ancestor's matrix, root first, for callers that draw in
    // their own space.
    if (withAncestors) transformAncestors();
    return grid;
}

void VXNode::gridAfterDraw(VXGridHook* grid) {
    if (grid) grid->afterDraw(this);
}

void VXNode::transform() {
    CGAffineTransform affine = nodeToParentTransform();
    vxMat4 matrix;
    affineToGL(&affine, &matrix);
    // Index 14 is the z translation in GL's column-major layout, so the vertex z becomes the
    // node's depth.
    matrix.mat[14] = _vertexZ;
    multMatrix(&matrix);
    // An active grid applies the camera itself, after its capture.
    if (!_camera || (_grid && _grid->isActive())) return;
    // The camera looks at the node about its anchor point.
    const float ax = static_cast<float>(_anchorPointInPoints.x);
    const float ay = static_cast<float>(_anchorPointInPoints.y);
    const bool translate = ax != 0 || ay != 0;
    // Moves to the anchor, lets the camera apply its view, then moves back, so the camera acts
    // about the anchor. A zero anchor skips both moves.
    if (translate) translateMatrix(ax, ay, 0);
    _camera->locate();
    if (translate) translateMatrix(-ax, -ay, 0);
}

VXCamera* VXNode::camera() {
    if (!_camera) _camera = vxNew<VXCamera>();
    return _camera.get();
}

void VXNode::transformAncestors() {
    if (!_parent) return;
    // Recurses first, so the root's matrix is multiplied first and this node's parent last.
    _parent->transformAncestors();
    _parent->transform();
}

void VXNode::setShaderProgram(VXGLProgram* program) { _shaderProgram = program; }

void VXNode::setGrid(VXGridHook* grid) { _grid = grid; }

// Lifecycle.

void VXNode::onEnter() {
    // Children enter first; then this node resumes and is marked running.
    forEachChild([](VXNode* child) { child->onEnter(); });
    resumeSchedulerAndActions();
    _isRunning = true;
}

void VXNode::onEnterTransitionDidFinish() {
    forEachChild([](VXNode* child) { child->onEnterTransitionDidFinish(); });
}

void VXNode::onExitTransitionDidStart() {
    forEachChild([](VXNode* child) { child->onExitTransitionDidStart(); });
}

void VXNode::onExit() {
    // The reverse of onEnter: this node pauses and stops running before its children exit.
    pauseSchedulerAndActions();
    _isRunning = false;
    forEachChild([](VXNode* child) { child->onExit(); });
}

void VXNode::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild([](VXNode* child) { child->cleanup(); });
}

// Actions.

VXAction* VXNode::runAction(VXAction* action) {
    // Actions added while the node is not running start paused. The action is returned even when
    // there is no manager.
    if (action && _actionManager) _actionManager->addAction(action, this, !_isRunning);
    return action;
}

void VXNode::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void VXNode::stopAction(VXAction* action) {
    if (_actionManager) _actionManager->removeAction(action);
}

void VXNode::stopActionByTag(int64_t tag) {
    if (_actionManager) _actionManager->removeActionByTag(tag, this);
}

VXAction* VXNode::getActionByTag(int64_t tag) const {
    return _actionManager ? _actionManager->getActionByTag(tag, const_cast<VXNode*>(this)) : nullptr;
}

uint64_t VXNode::numberOfRunningActions() const {
    return _actionManager ? _actionManager->numberOfRunningActionsInTarget(const_cast<VXNode*>(this)) : 0;
}

void VXNode::setActionManager(VXActionManager* manager) {
    // Setting the same manager again does nothing; otherwise this node's actions on the old
    // manager are stopped first, so none stay registered there.
    if (manager == _actionManager.get()) return;
    stopAllActions();
    _actionManager = manager;
}

// Scheduling.

void VXNode::scheduleUpdateWithPriority(int64_t priority) {
    if (_scheduler) _scheduler->scheduleUpdateForTarget(this, priority, !_isRunning);
}

void VXNode::unscheduleUpdate() {
    if (_scheduler) _scheduler->unscheduleUpdateForTarget(this);
}

void VXNode::schedule(VXSelector<double> selector, double interval, uint32_t repeat, double delay) {
    if (_scheduler) _scheduler->scheduleSelector(selector, this, interval, repeat, delay, !_isRunning);
}

void VXNode::unschedule(VXSelector<double> selector) {
    if (selector && _scheduler) _scheduler->unscheduleSelector(selector, this);
}

void VXNode::unscheduleAllSelectors() {
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

void VXNode::resumeSchedulerAndActions() {
    if (_scheduler) _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
}

void VXNode::pauseSchedulerAndActions() {
    if (_scheduler) _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
}

void VXNode::setScheduler(VXScheduler* scheduler) {
    if (scheduler == _scheduler.get()) return;
    unscheduleAllSelectors();
    _scheduler = scheduler;
}

// Transforms.

CGAffineTransform VXNode::nodeToParentTransform() {
    // Returned from the cache until a geometry setter marks it dirty.
    if (!_isTransformDirty) return _transform;
    // Positions are rounded to single precision, as the GL matrices that use them are.
    float x = static_cast<float>(_position.x);
    float y = static_cast<float>(_position.y);
    const float ax = static_cast<float>(_anchorPointInPoints.x);
    const float ay = static_cast<float>(_anchorPointInPoints.y);
    // Shifting the origin by the anchor cancels the anchor offset below at unit scale with no
    // rotation, so the position then places the node's bottom-left corner.
    if (_ignoreAnchorPointForPosition) {
        x = static_cast<float>(static_cast<double>(x) + ax);
        y = static_cast<float>(static_cast<double>(y) + ay);
    }
    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (_rotationX != 0 || _rotationY != 0) {
        const float degreesToRadians = 0.017453292f;
        // Angles are negated so positive degrees turn clockwise: 90 gives cos 0 and sin -1, which
        // maps the x axis (1, 0) onto (0, -1).
        const float radX = -(_rotationX * degreesToRadians);
        const float radY = -(_rotationY * degreesToRadians);
        cx = std::cos(radX);
        sx = std::sin(radX);
        cy = std::cos(radY);
        sy = std::sin(radY);
    }
    const bool needsSkew = _skewX != 0 || _skewY != 0;
    const bool hasAnchor = ax != 0 || ay != 0;
    if (!needsSkew && hasAnchor) {
        // Folds the anchor into the translation. With no rotation, scale 1, anchor (50, 25) and
        // position (100, 100), the translation is (50, 75), so the anchor point lands on the
        // position.
        x = static_cast<float>(x + double(cy) * -ax * _scaleX + double(-sx) * -ay * _scaleY);
        y = static_cast<float>(y + double(sy) * -ax * _scaleX + double(cx) * -ay * _scaleY);
    }
    _transform = CGAffineTransformMake(double(cy) * _scaleX, double(sy) * _scaleX, double(-sx) * _scaleY,
                                       double(cx) * _scaleY, x, y);
    if (needsSkew) {
        const double pi = 3.14159265358979323846;
        CGAffineTransform skew =
            CGAffineTransformMake(1, std::tan(_skewY * pi / 180), std::tan(_skewX * pi / 180), 1, 0, 0);
        // Concat applies the skew first, then scale, rotation and translation.
        _transform = CGAffineTransformConcat(skew, _transform);
        // With skew, the anchor offset is applied before the whole matrix instead, so it passes
        // through the skew too.
        if (hasAnchor) _transform = CGAffineTransformTranslate(_transform, -ax, -ay);
    }
    _isTransformDirty = false;
    return _transform;
}

CGAffineTransform VXNode::parentToNodeTransform() {
    if (_isInverseDirty) {
        // The inverse has its own flag: rebuilding the forward transform clears only that flag, so
        // the inverse is recomputed at its next read.
        _inverse = CGAffineTransformInvert(nodeToParentTransform());
        _isInverseDirty = false;
    }
    return _inverse;
}

CGAffineTransform VXNode::nodeToWorldTransform() {
    CGAffineTransform t = nodeToParentTransform();
    // Concat(t, parent) applies t first, so the walk chains node to parent up to the root. Nothing
    // here is cached; each call walks the whole chain.
    for (VXNode* ancestor = _parent; ancestor; ancestor = ancestor->_parent)
        t = CGAffineTransformConcat(t, ancestor->nodeToParentTransform());
    return t;
}

CGAffineTransform VXNode::worldToNodeTransform() { return CGAffineTransformInvert(nodeToWorldTransform()); }

CGPoint VXNode::convertToNodeSpace(CGPoint worldPoint) {
    return CGPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CGPoint VXNode::convertToWorldSpace(CGPoint nodePoint) {
    return CGPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CGPoint VXNode::convertToNodeSpaceAR(CGPoint worldPoint) {
    CGPoint p = convertToNodeSpace(worldPoint);
    // The result is relative to the anchor: with anchor (50, 25) in points, the node point (50,
    // 25) comes out as (0, 0).
    return {p.x - _anchorPointInPoints.x, p.y - _anchorPointInPoints.y};
}

CGPoint VXNode::convertToWorldSpaceAR(CGPoint nodePoint) {
    return convertToWorldSpace({nodePoint.x + _anchorPointInPoints.x, nodePoint.y + _anchorPointInPoints.y});
}

CGPoint VXNode::convertToWindowSpace(CGPoint nodePoint) {
    return VXDirector::sharedDirector()->convertToUI(convertToWorldSpace(nodePoint));
}

CGPoint VXNode::convertTouchToNodeSpace(const platform::Touch* touch) {
    CGPoint gl = VXDirector::sharedDirector()->convertToGL(touch->locationInView());
    return convertToNodeSpace(gl);
}

CGPoint VXNode::convertTouchToNodeSpaceAR(const platform::Touch* touch) {
    CGPoint gl = VXDirector::sharedDirector()->convertToGL(touch->locationInView());
    return convertToNodeSpaceAR(gl);
}
