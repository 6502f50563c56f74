/*
 * The incoming scene grows from almost nothing while the outgoing one shrinks, each about its own
 * pivot, both eased out.
 */
#include "engine/transitions/VXTransitionShrinkGrow.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXScaleTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/ease/VXEaseRateAction.h"

void VXTransitionShrinkGrow::onEnter() {
    VXTransitionScene::onEnter();
    _inScene->setScale(0.001f);
    // The outgoing scene starts at full size, whatever scale it had before.
    _outScene->setScale(1.0f);
    // Single-precision thirds, as the scales: the pivots are those values widened.
    _inScene->setAnchorPoint({2 / 3.0f, 0.5});
    _outScene->setAnchorPoint({1 / 3.0f, 0.5});

    // Both scales run the full duration; only the outgoing scene's sequence calls finish.
    _inScene->runAction(easeActionWithAction(VXScaleTo::actionWithDuration(_duration, 1.0f)));
    _outScene->runAction(
        VXSequence::actions({easeActionWithAction(VXScaleTo::actionWithDuration(_duration, 0.01f)), finishAction()}));
}

VXActionInterval* VXTransitionShrinkGrow::easeActionWithAction(VXActionInterval* action) {
    return VXEaseOut::actionWithAction(action, 2.0f);
}
