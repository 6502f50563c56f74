#pragma once
// The concrete property modifiers: which property of which audio object each drives,
// and how it stops the target at the end. They differ only in those three accessors,
// so they share one template and stay together here.
//
//   SVSoundSourceFader        SVSoundSource gain        stop
//   SVSoundSourcePanner       SVSoundSource pan         stop
//   SVSoundSourcePitchBender  SVSoundSource pitch       stop
//   SVSoundEngineFader        SVSoundEngine masterGain  stopAllSounds
//   SVLongAudioSourceFader    SVLongAudioSource volume  pause

// Sonavel
#include "audio/SVLongAudioSource.h"
#include "audio/SVPropertyModifier.h"
#include "audio/SVSoundEngine.h"
#include "audio/SVSoundSource.h"

/// A modifier of Target's property through Get/Set, stopped by Stop.
template <class Target, float (Target::*Get)() const, void (Target::*Set)(float), auto Stop>
class SVTargetPropertyModifier : public SVPropertyModifier {
public:
    /// Creates one on target (autoreleased); nullptr for a null target.
    template <class Self>
    static Self* modifierOn(Target* target, int interpolationType, float startVal, float endVal) {
        if (!target) return nullptr;
        return vxCreate<Self>([&](Self& m) { return m.init(target, interpolationType, startVal, endVal); });
    }

    float _getTargetProperty() const override { return (targetObject()->*Get)(); }
    void _setTargetProperty(float value) override { (targetObject()->*Set)(value); }
    void _stopTarget() override { (targetObject()->*Stop)(); }
    SVObjectClass _allowableType() const override { return &svIsKindOfClass<Target>; }

protected:
    Target* targetObject() const { return static_cast<Target*>(target()); }
};

class SVSoundSourceFader
    : public SVTargetPropertyModifier<SVSoundSource, &SVSoundSource::gain, &SVSoundSource::setGain, &SVSoundSource::stop> {
    VX_CLASS(SVSoundSourceFader)
};

class SVSoundSourcePanner
    : public SVTargetPropertyModifier<SVSoundSource, &SVSoundSource::pan, &SVSoundSource::setPan, &SVSoundSource::stop> {
    VX_CLASS(SVSoundSourcePanner)
};

class SVSoundSourcePitchBender
    : public SVTargetPropertyModifier<SVSoundSource, &SVSoundSource::pitch, &SVSoundSource::setPitch, &SVSoundSource::stop> {
    VX_CLASS(SVSoundSourcePitchBender)
};

class SVSoundEngineFader : public SVTargetPropertyModifier<SVSoundEngine, &SVSoundEngine::masterGain,
                                                           &SVSoundEngine::setMasterGain, &SVSoundEngine::stopAllSounds> {
    VX_CLASS(SVSoundEngineFader)
};

class SVLongAudioSourceFader : public SVTargetPropertyModifier<SVLongAudioSource, &SVLongAudioSource::volume,
                                                               &SVLongAudioSource::setVolume, &SVLongAudioSource::pause> {
    VX_CLASS(SVLongAudioSourceFader)
};
