/*
 * Runs grid effects for the tile transitions. The fade and turn-off effects run on the outgoing
 * scene and the split on the transition itself; each sequence calls finish, then stops the grid.
 */
#include "engine/transitions/VXTransitionTiles.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/ease/VXEaseRateAction.h"
#include "engine/effects/VXGridInstant.h"
#include "engine/effects/VXTiledEffects.h"
#include "engine/runtime/VXDirector.h"

// Rows are fixed at 12; columns are 12 times the window's aspect, truncated, so a 480 by 320
// window gives 18 by 12.
CGSize vxTransitionTileGrid() {
    const CGSize win = VXDirector::sharedDirector()->winSize();
    const auto aspect = static_cast<float>(win.width / win.height);
    return {static_cast<double>(static_cast<int>(12.0f * aspect)), 12};
}

// Turn off tiles

void VXTransitionTurnOffTiles::onEnter() {
    VXTransitionScene::onEnter();
    // The plain constructor: seed 0, so every run turns the tiles off in the same order.
    VXActionInterval* tiles = easeActionWithAction(VXTurnOffTiles::actionWithDuration(_duration, vxTransitionTileGrid()));
    // finish only schedules the hand-over, so the grid stop that follows it still runs before the
    // hand-over.
    _outScene->runAction(VXSequence::actions({tiles, finishAction(), VXStopGrid::action()}));
}

// Returns the action as given: no easing.
VXActionInterval* VXTransitionTurnOffTiles::easeActionWithAction(VXActionInterval* action) { return action; }

// Split

void VXTransitionSplitCols::onEnter() {
    VXTransitionScene::onEnter();
    _inScene->setVisible(false);
    VXActionInterval* split = action();
    // Example: with duration 2 the columns split apart over 1 s, hideOutShowIn swaps the scenes,
    // then the reverse runs over 1 s; the whole sequence is eased together.
    VXActionInterval* apartAndBack = VXSequence::actionOne(VXSequence::actionOne(split, hideOutShowInAction()), split->reverse());
    // Run on the transition rather than on a scene, so the grid splits the picture of both scenes.
    runAction(VXSequence::actions({easeActionWithAction(apartAndBack), finishAction(), VXStopGrid::action()}));
}

VXActionInterval* VXTransitionSplitCols::action() { return VXSplitCols::actionWithDuration(_duration / 2, 3); }

VXActionInterval* VXTransitionSplitCols::easeActionWithAction(VXActionInterval* action) {
    return VXEaseInOut::actionWithAction(action, 3.0f);
}

VXActionInterval* VXTransitionSplitRows::action() { return VXSplitRows::actionWithDuration(_duration / 2, 3); }

// Fade tiles

void VXTransitionFadeTR::onEnter() {
    VXTransitionScene::onEnter();
    // Subclasses change only actionWithSize; the incoming scene lies under the outgoing one
    // (sceneOrder), so the fading tiles uncover it.
    VXActionInterval* fade = easeActionWithAction(actionWithSize(vxTransitionTileGrid()));
    _outScene->runAction(VXSequence::actions({fade, finishAction(), VXStopGrid::action()}));
}

VXActionInterval* VXTransitionFadeTR::actionWithSize(CGSize size) {
    return VXFadeOutTRTiles::actionWithDuration(_duration, size);
}

VXActionInterval* VXTransitionFadeTR::easeActionWithAction(VXActionInterval* action) { return action; }

VXActionInterval* VXTransitionFadeBL::actionWithSize(CGSize size) {
    return VXFadeOutBLTiles::actionWithDuration(_duration, size);
}

VXActionInterval* VXTransitionFadeUp::actionWithSize(CGSize size) {
    return VXFadeOutUpTiles::actionWithDuration(_duration, size);
}

VXActionInterval* VXTransitionFadeDown::actionWithSize(CGSize size) {
    return VXFadeOutDownTiles::actionWithDuration(_duration, size);
}
