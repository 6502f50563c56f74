/*
 * Drives a property modifier frame by frame as an interval action. Start records the property's
 * value. Each update first checks that the value is still the one last written, and removes the
 * action if it is not; otherwise it lets the modifier step and records the new value. The static
 * fade helpers build a modifier that starts at the current value and hand the action to the shared
 * director's action manager.
 */
#include "audio/SVXPropertyModifierAction.h"

// Vexel
#include "engine/runtime/VXActionManager.h"
#include "engine/runtime/VXDirector.h"

// Sonavel
#include "audio/SVAudioManager.h"
#include "audio/SVPropertyModifiers.h"

SVXPropertyModifierAction* SVXPropertyModifierAction::actionWithDuration(double duration, SVPropertyModifier* modifier) {
    return vxCreate<SVXPropertyModifierAction>(
        [&](SVXPropertyModifierAction& a) { return a.initWithDuration(duration, modifier); });
}

bool SVXPropertyModifierAction::initWithDuration(double duration, SVPropertyModifier* modifier) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    modifier_ = modifier;
    return modifier != nullptr;
}

void SVXPropertyModifierAction::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    // Baseline for the first update's check.
    lastSetValue = modifier_->_getTargetProperty();
}

void SVXPropertyModifierAction::update(double t) {
    // Exact comparison: if a fade wrote 0.5 and the game then set 0.8, the next update sees 0.8 ≠
    // 0.5 and stops.
    if (modifier_->_getTargetProperty() != lastSetValue) {
        // Someone else set the property: theirs wins.
        VXDirector::sharedDirector()->actionManager()->removeAction(this);
        return;
    }
    modifier_->modify(float(t));
    lastSetValue = modifier_->_getTargetProperty();
}

// The copy is built on this same modifier object.
SVXPropertyModifierAction* SVXPropertyModifierAction::copy() const { return actionWithDuration(_duration, modifier_); }

void SVXPropertyModifierAction::runFade(double duration, SVPropertyModifier* modifier, bool shouldStop) {
    if (!modifier) return;
    // Set before the action is added, so it holds for the whole fade.
    modifier->setStopTargetWhenComplete(shouldStop);
    VXDirector::sharedDirector()->actionManager()->addAction(actionWithDuration(duration, modifier), modifier->target(),
                                                             false);
}

void SVXPropertyModifierAction::fadeSoundEffects(double duration, float finalVolume, int curveType, bool shouldStop) {
    SVSoundEngine* engine = SVAudioManager::sharedManager()->soundEngine();
    runFade(duration,
            SVSoundEngineFader::modifierOn<SVSoundEngineFader>(engine, curveType, engine->masterGain(), finalVolume),
            shouldStop);
}

void SVXPropertyModifierAction::fadeSoundEffect(double duration, float finalVolume, int curveType, bool shouldStop,
                                                SVSoundSource* effect) {
    if (!effect) return;
    runFade(duration, SVSoundSourceFader::modifierOn<SVSoundSourceFader>(effect, curveType, effect->gain(), finalVolume),
            shouldStop);
}

void SVXPropertyModifierAction::fadeBackgroundMusic(double duration, float finalVolume, int curveType, bool shouldStop) {
    SVLongAudioSource* music = SVAudioManager::sharedManager()->backgroundMusic();
    runFade(duration,
            SVLongAudioSourceFader::modifierOn<SVLongAudioSourceFader>(music, curveType, music->volume(), finalVolume),
            shouldStop);
}
