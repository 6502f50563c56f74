#pragma once
// The roots of every action: VXAction (the protocol the action manager drives),
// VXFiniteTimeAction (adds a duration and a reverse), VXActionInterval (maps elapsed
// time to a progress 0..1) and VXActionInstant (does its work once, at once).
//
// The manager drives an action as: startWithTarget once when added; then every frame
// while its target is not paused, step(dt) followed by isDone; when done, stop, then
// removal. An action removed by the manager's remove operations is not sent stop.
//
// copy() and reverse() answer new, unstarted, autoreleased actions (nullptr when there
// is no reverse). Return types narrow down the hierarchy, so a composite can hold the
// copy or reverse of its inner action without a cast.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/base/VXObject.h"

class VXActionManager;

/// 2^-23: the duration an interval action gets instead of 0.
inline constexpr double kVXActionMinDuration = 1.1920928955078125e-7;

class VXAction : public VXObject {
    VX_CLASS(VXAction)

public:
    /// A new autoreleased action of this base class.
    static VXAction* action();
    /// No targets, tag -1.
    virtual bool init();
    /// "<Class = 0x… | Tag = n>".
    std::string description() const override;

    /// New unstarted action of the same class and parameters, autoreleased. The base carries the tag; subclasses do not.
    virtual VXAction* copy() const;
    /// New unstarted action that undoes this one, autoreleased; nullptr when there is none.
    virtual VXAction* reverse() const;

    /// Sets the original target and the target. Every override calls this first.
    virtual void startWithTarget(VXObject* target);
    /// Clears the target only; the original target stays so the manager can still find the action.
    virtual void stop();
    virtual bool isDone() const;
    /// dt: seconds since the last frame.
    virtual void step(double dt);
    /// t: progress from 0 to 1 for finite actions.
    virtual void update(double t);

    int64_t tag() const { return _tag; }
    void setTag(int64_t tag) { _tag = tag; }
    /// The object being changed; nullptr when not running. Not owned.
    VXObject* target() const { return _target; }
    /// The object the action was last started with; kept after stop. Not owned.
    VXObject* originalTarget() const { return _originalTarget; }

protected:
    VXAction() = default;

    VXObject* _originalTarget = nullptr;
    VXObject* _target = nullptr;
    int64_t _tag = -1;

private:
    friend class VXActionManager;
    // Set while the action sits in the manager: one action cannot run twice at once.
    bool _isManaged = false;
};

class VXFiniteTimeAction : public VXAction {
    VX_CLASS(VXFiniteTimeAction)

public:
    VXFiniteTimeAction* copy() const override;
    /// nullptr in the base: only actions that can be undone answer one.
    VXFiniteTimeAction* reverse() const override;

    /// Seconds.
    double duration() const { return _duration; }
    void setDuration(double duration) { _duration = duration; }

protected:
    VXFiniteTimeAction() = default;

    double _duration = 0;
};

/// Runs for a duration; its first step after a start is not counted, so its first update is t = 0.
class VXActionInterval : public VXFiniteTimeAction {
    VX_CLASS(VXActionInterval)

public:
    /// duration in seconds; 0 becomes kVXActionMinDuration.
    static VXActionInterval* actionWithDuration(double duration);
    /// The designated initialiser of every interval action.
    bool initWithDuration(double duration);
    /// Answers false: an interval action needs a duration.
    bool init() override;

    VXActionInterval* copy() const override;
    VXActionInterval* reverse() const override;

    void startWithTarget(VXObject* target) override;
    /// Adds dt to elapsed (except on the first step) and updates with elapsed / duration, clamped to 0..1.
    void step(double dt) override;
    /// elapsed >= duration.
    bool isDone() const override;
    /// Seconds stepped since the start.
    double elapsed() const { return _elapsed; }

    /// The strength factor the amplitude actions drive; only effects with an amplitude have
    /// one, so here both throw VXException ("IntervalAction (Amplitude)").
    virtual void setAmplitudeRate(float rate);
    virtual float getAmplitudeRate() const;

protected:
    VXActionInterval() = default;

    double _elapsed = 0;
    bool _firstTick = true;
};

/// Duration 0 (not raised); done at once; every step is update(1).
class VXActionInstant : public VXFiniteTimeAction {
    VX_CLASS(VXActionInstant)

public:
    bool init() override;

    VXActionInstant* copy() const override;
    /// A copy: doing it once more is its own undo for most instant actions.
    VXActionInstant* reverse() const override;

    bool isDone() const override;
    void step(double dt) override;

protected:
    VXActionInstant() = default;
};
