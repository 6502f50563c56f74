#pragma once
// Instant actions that call back into the program. The four forms differ only in
// the callback's arguments: none (VXCallFunc), the action's target (VXCallFuncN),
// the target and a data pointer (VXCallFuncND), an object (VXCallFuncO). The callback
// object is retained, so it stays alive while an action that calls it exists.

// STD
#include <string>

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/base/VXSelector.h"

class VXCallFunc : public VXActionInstant {
    VX_CLASS(VXCallFunc)

public:
    static VXCallFunc* actionWithTarget(VXObject* target, VXSelector<> selector);
    bool initWithTarget(VXObject* target, VXSelector<> selector);
    /// "<Class = 0x… | Tag = n | selector = name>".
    std::string description() const override;

    VXCallFunc* copy() const override;
    VXCallFunc* reverse() const override { return copy(); }

    /// Routes to execute.
    void update(double t) override;
    /// Performs the callback.
    virtual void execute();

    VXObject* targetCallback() const { return _targetCallback; }
    void setTargetCallback(VXObject* target) { _targetCallback = target; }

protected:
    VXCallFunc() = default;
    /// Shared by the subclasses, which keep their own typed selector.
    bool initCallback(VXObject* target, const char* selectorName);

    Ref<VXObject> _targetCallback;
    const char* _selectorName = nullptr;

private:
    VXSelector<> _selector;
};

/// Calls back with the action's target (the node).
class VXCallFuncN : public VXCallFunc {
    VX_CLASS(VXCallFuncN)

public:
    static VXCallFuncN* actionWithTarget(VXObject* target, VXSelector<VXObject*> selector);
    bool initWithTarget(VXObject* target, VXSelector<VXObject*> selector);

    VXCallFuncN* copy() const override;
    VXCallFuncN* reverse() const override { return copy(); }
    void execute() override;

protected:
    VXCallFuncN() = default;

private:
    VXSelector<VXObject*> _selectorN;
};

/// Calls back with the action's target and a data pointer, passed unchanged and not owned.
class VXCallFuncND : public VXCallFunc {
    VX_CLASS(VXCallFuncND)

public:
    static VXCallFuncND* actionWithTarget(VXObject* target, VXSelector<VXObject*, void*> selector, void* data);
    bool initWithTarget(VXObject* target, VXSelector<VXObject*, void*> selector, void* data);

    VXCallFuncND* copy() const override;
    VXCallFuncND* reverse() const override { return copy(); }
    void execute() override;

    VXSelector<VXObject*, void*> callbackMethod() const { return _callbackMethod; }
    void setCallbackMethod(VXSelector<VXObject*, void*> method) { _callbackMethod = method; }

protected:
    VXCallFuncND() = default;

private:
    void* _data = nullptr;
    VXSelector<VXObject*, void*> _callbackMethod;
};

/// Calls back with an object given at creation (retained).
class VXCallFuncO : public VXCallFunc {
    VX_CLASS(VXCallFuncO)

public:
    static VXCallFuncO* actionWithTarget(VXObject* target, VXSelector<VXObject*> selector, VXObject* object);
    bool initWithTarget(VXObject* target, VXSelector<VXObject*> selector, VXObject* object);

    VXCallFuncO* copy() const override;
    VXCallFuncO* reverse() const override { return copy(); }
    void execute() override;

    VXObject* object() const { return _object; }
    void setObject(VXObject* object) { _object = object; }

protected:
    VXCallFuncO() = default;

private:
    VXSelector<VXObject*> _selectorO;
    Ref<VXObject> _object;
};
