/*
 * Turns a page over a grid. actionWithSize makes the page-turn effect, reversed when backwards.
 * onEnter runs it on the outgoing scene, or, backwards, on the incoming scene, which starts hidden
 * and is shown as the reversed turn begins. VXStopGrid follows finishAction in the same sequence.
 */
#include "engine/transitions/VXTransitionPageTurn.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXReverseTime.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/VXShow.h"
#include "engine/effects/VXGrid3DEffects.h"
#include "engine/effects/VXGridInstant.h"
#include "engine/runtime/VXDirector.h"

bool VXTransitionPageTurn::initWithDuration(double duration, VXScene* scene, bool backwards) {
    // Before the base initialiser: it asks sceneOrder, which reads it.
    _back = backwards;
    return VXTransitionScene::initWithDuration(duration, scene);
}

VXActionInterval* VXTransitionPageTurn::actionWithSize(CGSize size) {
    VXPageTurn3D* turn = VXPageTurn3D::actionWithDuration(_duration, size);
    return _back ? VXReverseTime::actionWithAction(turn) : static_cast<VXActionInterval*>(turn);
}

void VXTransitionPageTurn::onEnter() {
    VXTransitionScene::onEnter();
    const CGSize win = VXDirector::sharedDirector()->winSize();
    // Example: a 1024 × 768 window is wider than tall and gets 16 × 12 tiles, while a square
    // window gets 12 × 16.
    const CGSize grid = win.width > win.height ? CGSize{16, 12} : CGSize{12, 16};
    VXActionInterval* turn = actionWithSize(grid);
    if (_back) {
        _inScene->setVisible(false);
        _inScene->runAction(VXSequence::actions({VXShow::action(), turn, finishAction(), VXStopGrid::action()}));
    } else {
        _outScene->runAction(VXSequence::actions({turn, finishAction(), VXStopGrid::action()}));
    }
}
