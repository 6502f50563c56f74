#include "engine/transitions/VXTransitionCrossFade.h"

// Platform
#include "platform/GL.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXFadeTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/graphics/VXRenderTexture.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXLayerColor.h"

void VXTransitionCrossFade::onEnter() {
    VXTransitionScene::onEnter();
    // On transparent black: the outgoing picture's alpha is what blends it over the incoming one.
    constexpr _vxColor4F kClear{0, 0, 0, 0};
    VXRenderTexture* inTexture = snapshot(_inScene.get(), kClear);
    VXRenderTexture* outTexture = inTexture ? snapshot(_outScene.get(), kClear) : nullptr;
    // The render texture has logged why it could not be made.
    if (!outTexture) {
        hideOutShowIn();
        finish();
        return;
    }
    // The incoming picture adds, the outgoing one is blended over it by its own fading alpha.
    inTexture->sprite()->setBlendFunc({GL_ONE, GL_ONE});
    outTexture->sprite()->setBlendFunc({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});

    VXLayerColor* layer = VXLayerColor::layerWithColor({0, 0, 0, 0});
    layer->addChild(inTexture);
    layer->addChild(outTexture);
    inTexture->sprite()->setOpacity(255);
    outTexture->sprite()->setOpacity(255);
    outTexture->sprite()->runAction(VXSequence::actions({
        VXFadeTo::actionWithDuration(_duration, 0),
        hideOutShowInAction(),
        finishAction(),
    }));
    addChild(layer, 2, VX_TRANSITION_FADE_TAG);
}

void VXTransitionCrossFade::onExit() {
    removeChildByTag(VX_TRANSITION_FADE_TAG, true);
    VXTransitionScene::onExit();
}
