#include "engine/transitions/VXTransitionJumpZoom.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXDelayTime.h"
#include "engine/actions/VXJumpBy.h"
#include "engine/actions/VXScaleTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/runtime/VXDirector.h"

void VXTransitionJumpZoom::onEnter() {
    VXTransitionScene::onEnter();
    const CGSize s = VXDirector::sharedDirector()->winSize();
    _inScene->setScale(0.5f);
    _inScene->setPosition({s.width, 0});
    _inScene->setAnchorPoint({0.5, 0.5});
    _outScene->setAnchorPoint({0.5, 0.5});

    const double quarter = _duration / 4;
    VXJumpBy* jump = VXJumpBy::actionWithDuration(quarter, {-s.width, 0}, s.width / 4, 2);
    _outScene->runAction(VXSequence::actions({VXScaleTo::actionWithDuration(quarter, 0.5f), jump}));
    // A copy for the incoming scene: one action object cannot drive two targets, and in the
    // frame where one jump ends and the other starts, both would.
    _inScene->runAction(VXSequence::actions({
        VXDelayTime::actionWithDuration(_duration / 2),
        jump->copy(),
        VXScaleTo::actionWithDuration(quarter, 1.0f),
        finishAction(),
    }));
}
