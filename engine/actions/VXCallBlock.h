#pragma once
// Instant actions that call a stored block (copied at creation; copies of the action
// share what it captured). Three tiny siblings kept together, as the call-function
// family is: no argument, the action's target, or an object given at creation.

// STD
#include <functional>

// Vexel
#include "engine/runtime/VXAction.h"

class VXCallBlock : public VXActionInstant {
    VX_CLASS(VXCallBlock)

public:
    static VXCallBlock* actionWithBlock(std::function<void()> block);
    bool initWithBlock(std::function<void()> block);

    VXCallBlock* copy() const override { return actionWithBlock(_block); }
    VXCallBlock* reverse() const override { return copy(); }
    void update(double) override { execute(); }
    void execute() { _block(); }

protected:
    VXCallBlock() = default;

private:
    std::function<void()> _block;
};

/// Calls the block with the action's target.
class VXCallBlockN : public VXActionInstant {
    VX_CLASS(VXCallBlockN)

public:
    static VXCallBlockN* actionWithBlock(std::function<void(VXObject*)> block);
    bool initWithBlock(std::function<void(VXObject*)> block);

    VXCallBlockN* copy() const override { return actionWithBlock(_block); }
    VXCallBlockN* reverse() const override { return copy(); }
    void update(double) override { execute(); }
    void execute() { _block(_target); }

protected:
    VXCallBlockN() = default;

private:
    std::function<void(VXObject*)> _block;
};

/// Calls the block with an object given at creation (retained).
class VXCallBlockO : public VXActionInstant {
    VX_CLASS(VXCallBlockO)

public:
    static VXCallBlockO* actionWithBlock(std::function<void(VXObject*)> block, VXObject* object);
    bool initWithBlock(std::function<void(VXObject*)> block, VXObject* object);

    VXCallBlockO* copy() const override { return actionWithBlock(_block, _object); }
    VXCallBlockO* reverse() const override { return copy(); }
    void update(double) override { execute(); }
    void execute() { _block(_object); }

    VXObject* object() const { return _object; }
    void setObject(VXObject* object) { _object = object; }

protected:
    VXCallBlockO() = default;

private:
    std::function<void(VXObject*)> _block;
    Ref<VXObject> _object;
};
