/*
 * The outgoing scene turns 720 degrees while scaling by 0.001 over the first half, then waits. The
 * incoming scene runs the reverse of that sequence, waiting first and then turning back up before
 * finish.
 */
#include "engine/transitions/VXTransitionRotoZoom.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXDelayTime.h"
#include "engine/actions/VXRotateBy.h"
#include "engine/actions/VXScaleTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/VXSpawn.h"

void VXTransitionRotoZoom::onEnter() {
    VXTransitionScene::onEnter();
    // Starts as small as the outgoing scene ends, so it is unseen while it waits.
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    _inScene->setAnchorPoint({0.5, 0.5});
    _outScene->setAnchorPoint({0.5, 0.5});

    const double half = _duration / 2;
    VXFiniteTimeAction* rotoZoom = VXSequence::actions({
        VXSpawn::actions({VXScaleBy::actionWithDuration(half, 0.001f), VXRotateBy::actionWithDuration(half, 720)}),
        VXDelayTime::actionWithDuration(half),
    });
    _outScene->runAction(rotoZoom);
    _inScene->runAction(VXSequence::actions({rotoZoom->reverse(), finishAction()}));
}
