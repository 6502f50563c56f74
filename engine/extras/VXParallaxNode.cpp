/*
 * Keeps a ratio-and-offset record for each child and, before each visit, moves every recorded
 * child so that it scrolls at its own ratio of the node's absolute movement. Records are added
 * only by the four-argument addChild, dropped by the two remove methods, and read by visit.
 * _lastPosition lets visit skip the placing while the absolute position stays put.
 */
#include "engine/extras/VXParallaxNode.h"

// Vexel
#include "engine/extras/CGPointObject.h"
#include "platform/Log.h"

namespace {

// No bounds check: callers keep index below the array's count.
CGPointObject* recordAt(const vxArray* array, uint64_t index) { return static_cast<CGPointObject*>(array->slots[index]); }

}  // namespace

bool VXParallaxNode::init() {
    if (!VXNode::init()) return false;
    _parallaxArray.reset(objArrayNew(5));
    // The first visit places the children unless the absolute position equals this start value.
    _lastPosition = CGPointMake(-100, -100);
    return _parallaxArray != nullptr;
}

void VXParallaxNode::addChild(VXNode*, int64_t, int64_t) {
    logLine("VXParallaxNode: a child needs a parallax ratio and an offset");
}

void VXParallaxNode::addChild(VXNode* child, int64_t z, CGPoint ratio, CGPoint offset) {
    if (!child) return;
    // Read before adding: a child that already had a parent gets no record.
    const bool hadParent = child->parent() != nullptr;
    VXNode::addChild(child, z, child->tag());
    if (hadParent || child->parent() != this || !_parallaxArray) return;  // refused (logged by the node)
    CGPointObject* record = CGPointObject::pointWithCGPoint(ratio, offset);
    record->setChild(child);
    objArrayAppendWithResize(_parallaxArray.get(), record);
    child->setPosition(CGPointMake(_position.x * ratio.x + offset.x, _position.y * ratio.y + offset.y));
}

void VXParallaxNode::removeChild(VXNode* child, bool cleanup) {
    if (_parallaxArray) {
        for (uint64_t i = 0; i < _parallaxArray->count; ++i) {
            // Only the first matching record is removed, then the loop stops, since the later
            // records have shifted down.
            if (recordAt(_parallaxArray.get(), i)->child() == child) {
                objArrayRemoveAt(_parallaxArray.get(), i);
                break;
            }
        }
    }
    VXNode::removeChild(child, cleanup);
}

void VXParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (_parallaxArray) objArrayRemoveAll(_parallaxArray.get());
    VXNode::removeAllChildrenWithCleanup(cleanup);
}

CGPoint VXParallaxNode::absolutePosition_() const {
    CGPoint sum = _position;
    for (const VXNode* node = _parent; node; node = node->parent()) {
        sum.x += node->position().x;
        sum.y += node->position().y;
    }
    return sum;
}

void VXParallaxNode::visit() {
    const CGPoint position = absolutePosition_();
    if (_parallaxArray && (position.x != _lastPosition.x || position.y != _lastPosition.y)) {
        for (uint64_t i = 0; i < _parallaxArray->count; ++i) {
            const CGPointObject* record = recordAt(_parallaxArray.get(), i);
            VXNode* child = record->child();
            if (!child) continue;  // a record handed in through setParallaxArray may have none
            const CGPoint ratio = record->ratio(), offset = record->offset();
            // The child's position is relative to this node, which already carries it by P, so P
            // is subtracted. With P.x = 100, ratio.x = 0.5 and offset 0, the child sits at −50,
            // which is 50 on screen.
            child->setPosition(CGPointMake(float(position.x * ratio.x - position.x + offset.x),
                                                     float(position.y * ratio.y - position.y + offset.y)));
        }
        _lastPosition = position;
    }
    VXNode::visit();
}
