#pragma once
// The base of everything placed on screen. A node has a place in its parent's space
// (position, anchor point, size, scale, rotation, skew) turned into a cached affine
// transform, children ordered by z-order then order of arrival, a lifecycle driven by
// entering and leaving the running scene, and forwards its actions to the action
// manager and its updates and timers to the scheduler (both the director's at init).
//
// Actions, timers and updates made while the node is not running start paused and run
// from onEnter; onExit pauses them, cleanup removes them.
//
// A node owns its children; the parent is a back reference. Adding a node that already
// has a parent, or a node to itself or to one of its descendants, is refused and logged.
// Children may be added or removed by callbacks while the lifecycle walks them: the
// walks retain the child they call. Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/base/VXArray.h"
#include "engine/base/VXObject.h"
#include "engine/base/VXSelector.h"
#include "engine/runtime/VXTimer.h"
#include "engine/base/VXTypes.h"
#include "platform/CGGeometry.h"

class VXAction;
class VXActionManager;
class VXCamera;
class VXGLProgram;
class VXGridHook;
class VXScheduler;

namespace platform {
class Touch;
}

class VXNode : public VXObject {
    VX_CLASS(VXNode)

public:
    /// A new autoreleased node.
    static VXNode* node();
    /// The defaults, then the director's action manager and scheduler.
    virtual bool init();
    /// "<VXNode = 0x… | Tag = -1>"
    std::string description() const override;

    // Geometry. Setters mark the cached transforms dirty.
    virtual void setRotation(float rotation);
    /// The X rotation.
    float rotation() const { return _rotationX; }
    virtual void setRotationX(float rotation);
    virtual void setRotationY(float rotation);
    float rotationX() const { return _rotationX; }
    float rotationY() const { return _rotationY; }
    virtual void setScale(float scale);
    /// The X scale, also when X and Y differ.
    float scale() const { return _scaleX; }
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    virtual void setSkewX(float skew);
    virtual void setSkewY(float skew);
    float skewX() const { return _skewX; }
    float skewY() const { return _skewY; }
    virtual void setPosition(CGPoint position);
    CGPoint position() const { return _position; }
    /// Only a change marks the transform dirty.
    virtual void setAnchorPoint(CGPoint anchor);
    CGPoint anchorPoint() const { return _anchorPoint; }
    CGPoint anchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(CGSize size);
    virtual CGSize contentSize() const { return _contentSize; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool ignoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    /// Older names: relative anchor = not ignoring it.
    void setIsRelativeAnchorPoint(bool relative) { setIgnoreAnchorPointForPosition(!relative); }
    bool isRelativeAnchorPoint() const { return !_ignoreAnchorPointForPosition; }
    /// The depth written into the node's matrix; read at every transform.
    virtual void setVertexZ(float z) { _vertexZ = z; }
    float vertexZ() const { return _vertexZ; }
    /// (0, 0, width, height) through nodeToParentTransform.
    CGRect boundingBox();

    // Children.
    virtual void addChild(VXNode* child, int64_t z, int64_t tag);
    void addChild(VXNode* child, int64_t z);
    void addChild(VXNode* child);
    /// The first child with tag in the current order, or nullptr.
    VXNode* getChildByTag(int64_t tag) const;
    virtual void removeChild(VXNode* child, bool cleanup);
    void removeChild(VXNode* child) { removeChild(child, true); }
    void removeChildByTag(int64_t tag, bool cleanup);
    void removeChildByTag(int64_t tag) { removeChildByTag(tag, true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void reorderChild(VXNode* child, int64_t z);
    virtual void sortAllChildren();
    void setZOrder(int64_t z);
    int64_t zOrder() const { return _zOrder; }
    /// Stores the z-order only (batch nodes).
    void _setZOrder(int64_t z) { _zOrder = z; }
    /// nullptr until the first child is added.
    VXArray* children() const { return _children.get(); }
    uint64_t childrenCount() const;
    VXNode* parent() const { return _parent; }
    void setParent(VXNode* parent) { _parent = parent; }
    int64_t tag() const { return _tag; }
    void setTag(int64_t tag) { _tag = tag; }
    uint64_t orderOfArrival() const { return _orderOfArrival; }
    void setOrderOfArrival(uint64_t order) { _orderOfArrival = order; }
    void childrenAlloc();

    // Drawing.
    /// Draws this node alone, in its own space; nothing here.
    virtual void draw() {}
    /// Draws the subtree: negative z children, this node, the rest.
    virtual void visit();
    /// Multiplies this node's matrix onto the model-view stack.
    void transform();
    /// The matrices of all ancestors, from the root down.
    void transformAncestors();
    /// The node's own camera, made on first call.
    VXCamera* camera();
    /// The grid effect drawn through while it is active (a VXGridBase), or nullptr.
    VXGridHook* grid() const { return _grid.get(); }
    void setGrid(VXGridHook* grid);
    bool visible() const { return _visible; }
    virtual void setVisible(bool visible) { _visible = visible; }
    VXGLProgram* shaderProgram() const { return _shaderProgram.get(); }
    void setShaderProgram(VXGLProgram* program);
    int32_t glServerState() const { return _glServerState; }
    void setGlServerState(int32_t state) { _glServerState = state; }
    void* userData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    VXObject* userObject() const { return _userObject.get(); }
    void setUserObject(VXObject* object) { _userObject = object; }

    // Lifecycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions, unschedules everything, then cleans up the children.
    virtual void cleanup();
    bool isRunning() const { return _isRunning; }

    // Actions (the node's action manager).
    /// Starts action on this node, paused while the node is not running; answers it.
    VXAction* runAction(VXAction* action);
    void stopAllActions();
    void stopAction(VXAction* action);
    void stopActionByTag(int64_t tag);
    VXAction* getActionByTag(int64_t tag) const;
    uint64_t numberOfRunningActions() const;
    VXActionManager* actionManager() const { return _actionManager.get(); }
    /// On a change, stops this node's actions on the old manager.
    void setActionManager(VXActionManager* manager);

    // Scheduling (the node's scheduler), paused while the node is not running.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int64_t priority);
    void unscheduleUpdate();
    /// Every tick.
    void schedule(VXSelector<double> selector) { schedule(selector, 0, kVXRepeatForever, 0); }
    void schedule(VXSelector<double> selector, double interval) { schedule(selector, interval, kVXRepeatForever, 0); }
    void schedule(VXSelector<double> selector, double interval, uint32_t repeat, double delay);
    /// Fires once after delay.
    void scheduleOnce(VXSelector<double> selector, double delay) { schedule(selector, 0, 0, delay); }
    void unschedule(VXSelector<double> selector);
    /// Timers and the per-frame update.
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();
    VXScheduler* scheduler() const { return _scheduler.get(); }
    /// On a change, unschedules this node on the old scheduler.
    void setScheduler(VXScheduler* scheduler);
    /// The per-frame callback of scheduleUpdate; nothing here.
    virtual void update(double dt) {}

    // Transforms and point conversion.
    CGAffineTransform nodeToParentTransform();
    CGAffineTransform parentToNodeTransform();
    CGAffineTransform nodeToWorldTransform();
    CGAffineTransform worldToNodeTransform();
    CGPoint convertToNodeSpace(CGPoint worldPoint);
    CGPoint convertToWorldSpace(CGPoint nodePoint);
    CGPoint convertToNodeSpaceAR(CGPoint worldPoint);
    CGPoint convertToWorldSpaceAR(CGPoint nodePoint);
    /// World point to UI (window) coordinates.
    CGPoint convertToWindowSpace(CGPoint nodePoint);
    CGPoint convertTouchToNodeSpace(const platform::Touch* touch);
    CGPoint convertTouchToNodeSpaceAR(const platform::Touch* touch);

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    VXNode();
    ~VXNode() override;

    /// Appends the child and marks the order dirty.
    void insertChild(VXNode* child, int64_t z);
    void detachChild(VXNode* child, bool cleanup);
    /// Marks both cached transforms for rebuilding.
    void setTransformDirty() { _isTransformDirty = _isInverseDirty = true; }
    /// Starts the capture of an active grid and answers it (empty without one). Batches and
    /// the render texture pass withAncestors: the grid's projection replaces the model-view,
    /// and they draw in their own space.
    Ref<VXGridHook> gridBeforeDraw(bool withAncestors);
    /// Ends the capture gridBeforeDraw started and draws it through the grid.
    void gridAfterDraw(VXGridHook* grid);

    float _rotationX = 0, _rotationY = 0;
    float _scaleX = 1, _scaleY = 1;
    float _vertexZ = 0;
    CGPoint _position;
    float _skewX = 0, _skewY = 0;
    CGPoint _anchorPointInPoints;
    CGPoint _anchorPoint;
    CGSize _contentSize;
    CGAffineTransform _transform;
    CGAffineTransform _inverse;
    bool _isTransformDirty = true, _isInverseDirty = true;
    Ref<VXCamera> _camera;
    Ref<VXGridHook> _grid;
    int64_t _zOrder = 0;
    Ref<VXArray> _children;
    VXNode* _parent = nullptr;
    int64_t _tag = kVXTagInvalid;
    void* _userData = nullptr;
    Ref<VXObject> _userObject;
    Ref<VXGLProgram> _shaderProgram;
    int32_t _glServerState = 0;
    uint64_t _orderOfArrival = 0;
    Ref<VXScheduler> _scheduler;
    Ref<VXActionManager> _actionManager;
    bool _isRunning = false;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    bool _isReorderChildDirty = false;

private:
    /// Runs step on each child in order, each retained during its call, so callbacks may
    /// change the children.
    template <class Step>
    void forEachChild(Step step);
};
