#pragma once
// Forwards mute and enable to a set of audio objects, so one switch governs them all.

// STD
#include <vector>

// Sonavel
#include "audio/SVAudioTypes.h"
#include "engine/base/VXObject.h"

class SVAudioInterruptTargetGroup : public VXObject, public SVAudioInterruptProtocol {
    VX_CLASS(SVAudioInterruptTargetGroup)

public:
    bool init();

    /// Gives target the group's mute and enable states, then retains it. target must
    /// adopt SVAudioInterruptProtocol (a VXException otherwise).
    void addAudioInterruptTarget(VXObject* target);
    /// Removes that very object.
    void removeAudioInterruptTarget(VXObject* target);
    size_t targetCount() const { return children_.size(); }

    // Implements SVAudioInterruptProtocol.
    bool isMute() const override { return mute_; }
    void setMute(bool mute) override;
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

protected:
    SVAudioInterruptTargetGroup() = default;

private:
    struct Child {
        Ref<VXObject> object;
        SVAudioInterruptProtocol* target;
    };

    bool mute_ = false;
    bool enabled_ = true;
    std::vector<Child> children_;
};
