#pragma once
// Sets a float property of its target, named by a string, from one value to another over
// its duration (any object with a named float property, see vxFloatProperties.h).
//
// The name is looked up when the action starts. A name the target does not have is
// logged once per action and leaves the action inert for that run: it still takes its
// duration, so a sequence around it keeps its timing, but sets nothing.

// STD
#include <string>

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/actions/vxFloatProperties.h"

class VXActionTween : public VXActionInterval {
    VX_CLASS(VXActionTween)

public:
    /// duration in seconds; key: the property's name (copied).
    static VXActionTween* actionWithDuration(double duration, const std::string& key, float from, float to);
    bool initWithDuration(double duration, const std::string& key, float from, float to);

    VXActionTween* copy() const override;
    /// The same key, from and to exchanged.
    VXActionTween* reverse() const override;
    /// Finds the setter of the key on target.
    void startWithTarget(VXObject* target) override;
    /// Sets to − delta × (1 − t).
    void update(double t) override;

    const std::string& key() const { return _key; }

protected:
    VXActionTween() = default;
    using VXActionInterval::initWithDuration;

    std::string _key;
    float _from = 0;
    float _to = 0;
    float _delta = 0;

private:
    vxFloatSetter _setter = nullptr;  // nullptr: the target has no such property
    bool _reportedUnknownKey = false;
};
