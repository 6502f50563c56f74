#pragma once
// Runs a property modifier as an interval action on the director's action manager, so
// audio fades step with the frames (and stand still while the director is paused). A
// fade gives way when anything else changes its property meanwhile: it removes itself
// and leaves the outside value.

// Vexel
#include "engine/runtime/VXAction.h"

// Sonavel
#include "audio/SVPropertyModifier.h"

class SVSoundSource;

class SVXPropertyModifierAction : public VXActionInterval {
    VX_CLASS(SVXPropertyModifierAction)

public:
    /// duration in seconds; the modifier is retained (and shared by copies).
    static SVXPropertyModifierAction* actionWithDuration(double duration, SVPropertyModifier* modifier);
    bool initWithDuration(double duration, SVPropertyModifier* modifier);

    void startWithTarget(VXObject* target) override;
    void update(double t) override;
    SVXPropertyModifierAction* copy() const override;

    SVPropertyModifier* modifier() const { return modifier_; }

    /// Fades the master gain of the shared audio manager's effects to finalVolume.
    static void fadeSoundEffects(double duration, float finalVolume, int curveType, bool shouldStop);
    /// Fades one held effect's gain.
    static void fadeSoundEffect(double duration, float finalVolume, int curveType, bool shouldStop, SVSoundSource* effect);
    /// Fades the shared audio manager's background music volume.
    static void fadeBackgroundMusic(double duration, float finalVolume, int curveType, bool shouldStop);

protected:
    SVXPropertyModifierAction() = default;

private:
    /// Starts a fade of modifier's target on the director's action manager.
    static void runFade(double duration, SVPropertyModifier* modifier, bool shouldStop);

    Ref<SVPropertyModifier> modifier_;
    float lastSetValue = 0;
};
