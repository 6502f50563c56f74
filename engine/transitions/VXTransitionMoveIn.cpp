/*
 * Moves the incoming scene to (0, 0) from one window size off-screen. initScenes places it, action
 * makes the move-to over the duration, and easeActionWithAction wraps that in a rate-2 ease-out.
 * The other directions override only initScenes.
 */
#include "engine/transitions/VXTransitionMoveIn.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/ease/VXEaseRateAction.h"
#include "engine/runtime/VXDirector.h"

namespace {

CGSize winSize() { return VXDirector::sharedDirector()->winSize(); }

}  // namespace

void VXTransitionMoveInL::onEnter() {
    VXTransitionScene::onEnter();
    initScenes();
    // finish comes after the eased move, so the hand-over waits for the scene to arrive.
    _inScene->runAction(VXSequence::actions({easeActionWithAction(action()), finishAction()}));
}

VXActionInterval* VXTransitionMoveInL::action() { return VXMoveTo::actionWithDuration(_duration, CGPointZero); }

VXActionInterval* VXTransitionMoveInL::easeActionWithAction(VXActionInterval* action) {
    return VXEaseOut::actionWithAction(action, 2.0f);
}

void VXTransitionMoveInL::initScenes() { _inScene->setPosition({-winSize().width, 0}); }
void VXTransitionMoveInR::initScenes() { _inScene->setPosition({winSize().width, 0}); }
void VXTransitionMoveInT::initScenes() { _inScene->setPosition({0, winSize().height}); }
void VXTransitionMoveInB::initScenes() { _inScene->setPosition({0, -winSize().height}); }
