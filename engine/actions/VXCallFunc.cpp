/*
 * Builds instant actions that call a selector on a stored callback target, which is separate from
 * the action's own target. Each subclass stores its own selector type and extra arguments in its
 * init, then calls the shared initCallback, which records the callback target and the selector's
 * name for description. copy rebuilds the action from those stored fields, so a copy calls the
 * same target with the same arguments.
 */
#include "engine/actions/VXCallFunc.h"

// STD
#include <cstdio>

VXCallFunc* VXCallFunc::actionWithTarget(VXObject* target, VXSelector<> selector) {
    return vxCreate<VXCallFunc>([&](VXCallFunc& a) { return a.initWithTarget(target, selector); });
}

bool VXCallFunc::initCallback(VXObject* target, const char* selectorName) {
    if (!init()) return false;
    _targetCallback = target;
    // Only the pointer is kept, so the name's storage must outlive the action.
    _selectorName = selectorName;
    return true;
}

bool VXCallFunc::initWithTarget(VXObject* target, VXSelector<> selector) {
    _selector = selector;
    return initCallback(target, selector.name);
}

std::string VXCallFunc::description() const {
    // snprintf cuts text longer than 255 characters and always ends the buffer with a terminator.
    char text[256];
    std::snprintf(text, sizeof text, "<%s = %p | Tag = %ld | selector = %s>", className(),
                  static_cast<const void*>(this), static_cast<long>(_tag), _selectorName ? _selectorName : "(null)");
    return text;
}

VXCallFunc* VXCallFunc::copy() const { return actionWithTarget(_targetCallback, _selector); }

void VXCallFunc::update(double) { execute(); }

void VXCallFunc::execute() { _selector(_targetCallback); }

VXCallFuncN* VXCallFuncN::actionWithTarget(VXObject* target, VXSelector<VXObject*> selector) {
    return vxCreate<VXCallFuncN>([&](VXCallFuncN& a) { return a.initWithTarget(target, selector); });
}

bool VXCallFuncN::initWithTarget(VXObject* target, VXSelector<VXObject*> selector) {
    _selectorN = selector;
    return initCallback(target, selector.name);
}

VXCallFuncN* VXCallFuncN::copy() const { return actionWithTarget(_targetCallback, _selectorN); }

// The action's own target is passed as the argument, while _targetCallback receives the call.
void VXCallFuncN::execute() { _selectorN(_targetCallback, _target); }

VXCallFuncND* VXCallFuncND::actionWithTarget(VXObject* target, VXSelector<VXObject*, void*> selector, void* data) {
    return vxCreate<VXCallFuncND>([&](VXCallFuncND& a) { return a.initWithTarget(target, selector, data); });
}

bool VXCallFuncND::initWithTarget(VXObject* target, VXSelector<VXObject*, void*> selector, void* data) {
    _callbackMethod = selector;
    _data = data;
    return initCallback(target, selector.name);
}

VXCallFuncND* VXCallFuncND::copy() const { return actionWithTarget(_targetCallback, _callbackMethod, _data); }

// _data is passed through as given, and a copy carries the same pointer.
void VXCallFuncND::execute() { _callbackMethod(_targetCallback, _target, _data); }

VXCallFuncO* VXCallFuncO::actionWithTarget(VXObject* target, VXSelector<VXObject*> selector, VXObject* object) {
    return vxCreate<VXCallFuncO>([&](VXCallFuncO& a) { return a.initWithTarget(target, selector, object); });
}

bool VXCallFuncO::initWithTarget(VXObject* target, VXSelector<VXObject*> selector, VXObject* object) {
    _selectorO = selector;
    _object = object;
    return initCallback(target, selector.name);
}

VXCallFuncO* VXCallFuncO::copy() const { return actionWithTarget(_targetCallback, _selectorO, _object); }

// Unlike VXCallFuncN, the argument here is the object fixed at creation, not the action's target.
void VXCallFuncO::execute() { _selectorO(_targetCallback, _object); }
