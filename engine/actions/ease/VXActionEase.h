#pragma once
// Ease actions wrap an interval action (the inner action) and reshape its progress:
// the ease is updated with t and updates the inner action with f(t), so the inner motion
// speeds up, slows down, overshoots or bounces within its own duration.
//
// Every ease class names its curve (easeTime) and, where it differs from "the same class
// around the reversed inner action", its reverse. Copies and reverses carry the ease's
// parameters (rate, polynomial order, period) through takeParameters.

// Vexel
#include "engine/runtime/VXAction.h"

class VXActionEase : public VXActionInterval {
    VX_CLASS(VXActionEase)

public:
    /// Autoreleased ease around action (retained); nullptr without an action.
    static VXActionEase* actionWithAction(VXActionInterval* action);
    /// Duration: the inner action's.
    bool initWithAction(VXActionInterval* action);

    /// The same class and parameters around a copy of the inner action.
    VXActionEase* copy() const override;
    /// The same class and parameters around the reversed inner action; nullptr when the inner has no reverse.
    VXActionEase* reverse() const override;

    /// Starts the inner action on the same target.
    void startWithTarget(VXObject* target) override;
    /// Stops the inner action, then itself.
    void stop() override;
    /// Updates the inner action with easeTime(t).
    void update(double t) override;

    VXActionInterval* inner() const { return _inner; }

protected:
    VXActionEase() = default;
    using VXActionInterval::initWithDuration;

    /// The curve: t unchanged here.
    virtual double easeTime(double t) { return t; }
    /// Takes the parameters of an ease of the same family (nothing here).
    virtual void takeParameters(const VXActionEase& from) {}

    /// A new autoreleased E around inner with this ease's parameters; nullptr without inner.
    template <class E>
    E* easeAround(VXActionInterval* inner) const {
        if (!inner) return nullptr;
        return vxCreate<E>([&](E& e) {
            VXActionEase& ease = e;
            if (!ease.initWithAction(inner)) return false;
            ease.takeParameters(*this);
            return true;
        });
    }

    Ref<VXActionInterval> _inner;
};

/// What every named ease class E (derived from Base) shares: its class-level constructor,
/// and copies and reverses of its own class.
template <class E, class Base = VXActionEase>
class VXEaseOf : public Base {
public:
    /// Autoreleased E around action; the parameters are those of Base's initWithAction (a rate, a period).
    template <class... Parameters>
    static E* actionWithAction(VXActionInterval* action, Parameters... parameters) {
        return vxCreate<E>([&](E& e) { return e.initWithAction(action, parameters...); });
    }

    VXActionEase* copy() const override { return this->template easeAround<E>(this->_inner->copy()); }
    VXActionEase* reverse() const override { return this->template easeAround<E>(this->_inner->reverse()); }

protected:
    VXEaseOf() = default;
};
