/*
 * Runs a progress timer over a snapshot of one scene. setupTransition picks the scene and the from
 * and to percentages, and snapshot draws that scene into a render texture. The subclass's
 * progressTimerNodeWithRenderTexture shapes a timer over it through progressTimer, and a from-to
 * progress action followed by finish drives it. onExit removes the timer by its tag.
 */
#include "engine/transitions/VXTransitionProgress.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXProgressTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/graphics/VXRenderTexture.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXDirector.h"

namespace {

/// The timers' defaults, for the looks that keep them.
constexpr CGPoint kCentre{0.5, 0.5};
constexpr CGPoint kBothAxes{1, 1};

CGPoint windowCentre() {
    const CGSize size = VXDirector::sharedDirector()->winSize();
    return {size.width / 2, size.height / 2};
}

}  // namespace

// Draw visits the incoming scene first, so the outgoing scene is drawn over it.
void VXTransitionProgress::sceneOrder() { _inSceneOnTop = false; }

void VXTransitionProgress::setupTransition() {
    _sceneToBeModified = _outScene.get();
    // From 100 to 0: the outgoing snapshot starts whole and is taken away.
    _from = 100;
    _to = 0;
}

void VXTransitionProgress::onEnter() {
    VXTransitionScene::onEnter();
    setupTransition();

    VXRenderTexture* texture = snapshot(_sceneToBeModified, {0, 0, 0, 1});
    // The render texture has logged why it could not be made.
    if (!texture) {
        hideOutShowIn();
        finish();
        return;
    }

    // The live incoming scene shows behind the outgoing scene's snapshot as it is taken away.
    if (_sceneToBeModified == _outScene.get()) hideOutShowIn();

    // When the incoming scene is the one snapshotted, nothing is swapped here: the live outgoing
    // scene stays seen under the growing snapshot until finish shows the incoming one.
    VXProgressTimer* node = progressTimerNodeWithRenderTexture(texture);
    node->runAction(VXSequence::actions({VXProgressFromTo::actionWithDuration(_duration, _from, _to), finishAction()}));
    addChild(node, 2, VX_TRANSITION_PROGRESS_TAG);
}

void VXTransitionProgress::onExit() {
    removeChildByTag(VX_TRANSITION_PROGRESS_TAG, true);
    VXTransitionScene::onExit();
}

VXProgressTimer* VXTransitionProgress::progressTimer(VXRenderTexture* texture, const TimerLook& look) {
    VXProgressTimer* timer = VXProgressTimer::progressWithSprite(texture->sprite());
    // The timer draws the sprite's quad without the sprite's upside-down scale.
    timer->sprite()->setFlipY(true);
    timer->setType(look.type);
    timer->setReverseDirection(look.reverseDirection);
    timer->setMidpoint(look.midpoint);
    timer->setBarChangeRate(look.barChangeRate);
    // Each look's starting percentage matches its transition's _from (100 for the outgoing
    // snapshot, 0 for in-out), so the timer shows it before the action runs.
    timer->setPercentage(look.percentage);
    timer->setPosition(windowCentre());
    timer->setAnchorPoint({0.5, 0.5});
    return timer;
}

VXProgressTimer* VXTransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(VXRenderTexture* texture) {
    return progressTimer(texture, {VXProgressTimerType::Radial, false, kCentre, kBothAxes, 100});
}

VXProgressTimer* VXTransitionProgressRadialCW::progressTimerNodeWithRenderTexture(VXRenderTexture* texture) {
    // Only reverseDirection differs from the counter-clockwise look, turning the sweep the other
    // way.
    return progressTimer(texture, {VXProgressTimerType::Radial, true, kCentre, kBothAxes, 100});
}

VXProgressTimer* VXTransitionProgressHorizontal::progressTimerNodeWithRenderTexture(VXRenderTexture* texture) {
    // Midpoint (1, 0) and change rate (1, 0): only the width changes, anchored at the right edge,
    // so from 100 to 0 the snapshot narrows towards the right.
    return progressTimer(texture, {VXProgressTimerType::Bar, false, {1, 0}, {1, 0}, 100});
}

VXProgressTimer* VXTransitionProgressVertical::progressTimerNodeWithRenderTexture(VXRenderTexture* texture) {
    return progressTimer(texture, {VXProgressTimerType::Bar, false, {0, 0}, {0, 1}, 100});
}

void VXTransitionProgressInOut::setupTransition() {
    _sceneToBeModified = _inScene.get();
    _from = 0;
    _to = 100;
}

VXProgressTimer* VXTransitionProgressInOut::progressTimerNodeWithRenderTexture(VXRenderTexture* texture) {
    return progressTimer(texture, {VXProgressTimerType::Bar, false, kCentre, kBothAxes, 0});
}

VXProgressTimer* VXTransitionProgressOutIn::progressTimerNodeWithRenderTexture(VXRenderTexture* texture) {
    return progressTimer(texture, {VXProgressTimerType::Bar, false, kCentre, kBothAxes, 100});
}
