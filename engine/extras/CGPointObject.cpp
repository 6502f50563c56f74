/*
 * Creates and fills the parallax child record; init never fails and always starts with no child.
 */
#include "engine/extras/CGPointObject.h"

CGPointObject* CGPointObject::pointWithCGPoint(CGPoint ratio, CGPoint offset) {
    return vxCreate<CGPointObject>([&](CGPointObject& record) { return record.initWithCGPoint(ratio, offset); });
}

bool CGPointObject::initWithCGPoint(CGPoint ratio, CGPoint offset) {
    _ratio = ratio;
    _offset = offset;
    _child = nullptr;
    return true;
}
