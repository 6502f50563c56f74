/*
 * Slides the incoming scene in from one side while the outgoing one moves out by the same eased
 * step; each variant gives the start place, the move and the scene order.
 */
#include "engine/transitions/VXTransitionSlideIn.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/ease/VXEaseRateAction.h"
#include "engine/runtime/VXDirector.h"

namespace {

/// The overlap of the two scenes while they slide, in points.
constexpr double kOverlap = 0.5;

/// The window less the overlap, in points.
CGSize slideSize() {
    // Read at every call, so the start and the move follow the window size when onEnter runs; a
    // 480 by 320 window gives 479.5 by 319.5.
    const CGSize s = VXDirector::sharedDirector()->winSize();
    return {s.width - kOverlap, s.height - kOverlap};
}

}  // namespace

void VXTransitionSlideInL::onEnter() {
    VXTransitionScene::onEnter();
    // The start must be set before the moves, which are relative: both scenes then shift by the
    // same vector.
    initScenes();
    // Two action objects: each scene runs its own.
    _inScene->runAction(easeActionWithAction(action()));
    // Only the outgoing scene's sequence calls finish; both moves last the whole duration.
    _outScene->runAction(VXSequence::actions({easeActionWithAction(action()), finishAction()}));
}

VXActionInterval* VXTransitionSlideInL::easeActionWithAction(VXActionInterval* action) {
    return VXEaseOut::actionWithAction(action, 2.0f);
}

void VXTransitionSlideInL::sceneOrder() { _inSceneOnTop = false; }
void VXTransitionSlideInR::sceneOrder() { _inSceneOnTop = true; }
void VXTransitionSlideInT::sceneOrder() { _inSceneOnTop = false; }
void VXTransitionSlideInB::sceneOrder() { _inSceneOnTop = true; }

// Example for L with a 480-wide window: the incoming scene starts at -479.5 and moves +479.5 to 0,
// while the outgoing one ends at 479.5, their edges overlapping by half a point.
void VXTransitionSlideInL::initScenes() { _inScene->setPosition({-slideSize().width, 0}); }
void VXTransitionSlideInR::initScenes() { _inScene->setPosition({slideSize().width, 0}); }
void VXTransitionSlideInT::initScenes() { _inScene->setPosition({0, slideSize().height}); }
void VXTransitionSlideInB::initScenes() { _inScene->setPosition({0, -slideSize().height}); }

VXActionInterval* VXTransitionSlideInL::action() { return VXMoveBy::actionWithDuration(_duration, {slideSize().width, 0}); }
VXActionInterval* VXTransitionSlideInR::action() { return VXMoveBy::actionWithDuration(_duration, {-slideSize().width, 0}); }
VXActionInterval* VXTransitionSlideInT::action() { return VXMoveBy::actionWithDuration(_duration, {0, -slideSize().height}); }
VXActionInterval* VXTransitionSlideInB::action() { return VXMoveBy::actionWithDuration(_duration, {0, slideSize().height}); }
