/*
 * Runs the flips shared by the flip transitions. The outgoing scene turns away over the first half
 * of the duration and hides. The incoming scene stays hidden until then, turns into place over the
 * second half, and ends with finish.
 */
#include "engine/transitions/VXTransitionSceneOriented.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXDelayTime.h"
#include "engine/actions/VXHide.h"
#include "engine/actions/VXOrbitCamera.h"
#include "engine/actions/VXScaleTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/actions/VXShow.h"
#include "engine/actions/VXSpawn.h"

// A refused base initialiser returns false before the orientation is stored.
bool VXTransitionSceneOriented::initWithDuration(double duration, VXScene* scene, int32_t orientation) {
    if (!VXTransitionScene::initWithDuration(duration, scene)) return false;
    _orientation = orientation;
    return true;
}

void VXTransitionSceneOriented::runFlip(const FlipTurn& turn) {
    // Example: with duration 1 and the upward orientation, the incoming camera turns Z from 270 to
    // 360 over the last 0.5 s; otherwise it turns from 90 to 0.
    const bool upward = _orientation == turn.upwardOrientation;
    const float inAngleZ = upward ? 270 : 90;
    const float deltaZ = upward ? 90 : -90;
    const float half = float(_duration / 2);
    _inScene->setVisible(false);

    VXFiniteTimeAction* inTurn = VXOrbitCamera::actionWithDuration(half, 1, 0, inAngleZ, deltaZ, turn.inAngleX, 0);
    VXFiniteTimeAction* outTurn = VXOrbitCamera::actionWithDuration(half, 1, 0, 0, deltaZ, turn.outAngleX, 0);
    if (turn.zoom) {
        _inScene->setScale(0.5f);
        inTurn = VXSpawn::actions({inTurn, VXScaleTo::actionWithDuration(half, 1.0f), VXShow::action()});
        outTurn = VXSpawn::actions({outTurn, VXScaleTo::actionWithDuration(half, 0.5f)});
    } else {
        inTurn = VXSequence::actions({VXShow::action(), inTurn});
    }
    // The outgoing scene's actions first: when the whole flip fits in one step (a duration
    // near 0), its turn must not run after finish has reset it.
    _outScene->runAction(VXSequence::actions({outTurn, VXHide::action(), VXDelayTime::actionWithDuration(half)}));
    // Only the incoming sequence, the last to end, calls finish; its opening delay lets the
    // outgoing turn go first.
    _inScene->runAction(VXSequence::actions({VXDelayTime::actionWithDuration(half), inTurn, finishAction()}));
}
