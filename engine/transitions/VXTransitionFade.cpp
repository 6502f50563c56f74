/*
 * Fades the picture through a colour. A layer of _color starts transparent and fades in over the
 * first half of the duration. hideOutShowIn swaps the scenes while the layer covers them, and the
 * layer then fades out over the second half before finish hands over.
 */
#include "engine/transitions/VXTransitionFade.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXFadeIn.h"
#include "engine/actions/VXFadeOut.h"
#include "engine/actions/VXSequence.h"
#include "engine/runtime/VXLayerColor.h"

bool VXTransitionFade::initWithDuration(double duration, VXScene* scene) {
    return initWithDuration(duration, scene, vxBLACK);
}

bool VXTransitionFade::initWithDuration(double duration, VXScene* scene, _vxColor3B color) {
    _color = {color.r, color.g, color.b, 0};
    return VXTransitionScene::initWithDuration(duration, scene);
}

void VXTransitionFade::onEnter() {
    VXTransitionScene::onEnter();
    // Alpha 0: the layer starts transparent and the fade-in raises its opacity.
    VXLayerColor* layer = VXLayerColor::layerWithColor(_color);
    // Hidden until hideOutShowIn, so only the outgoing scene shows under the rising colour.
    _inScene->setVisible(false);
    addChild(layer, 2, VX_TRANSITION_FADE_TAG);
    const double half = _duration / 2;
    getChildByTag(VX_TRANSITION_FADE_TAG)->runAction(VXSequence::actions({
        VXFadeIn::actionWithDuration(half),
        hideOutShowInAction(),
        VXFadeOut::actionWithDuration(half),
        finishAction(),
    }));
}

void VXTransitionFade::onExit() {
    VXTransitionScene::onExit();
    removeChildByTag(VX_TRANSITION_FADE_TAG, true);
}
