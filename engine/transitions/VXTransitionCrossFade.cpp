#include "engine/transitions/VXTransitionCrossFade.h"

// Platform
#include "platform/GL.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXFadeTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/graphics/VXRenderTexture.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXLayerColor.h"

VXRenderTexture* VXTransitionCrossFade::snapshot(VXScene* scene) {
    const CGSize size = VXDirector::sharedDirector()->winSize();
    VXRenderTexture* texture = VXRenderTexture::renderTextureWithWidth(int32_t(size.width), int32_t(size.height));
    if (!texture) return nullptr;
    texture->sprite()->setAnchorPoint({0.5, 0.5});
    texture->setPosition({size.width / 2, size.height / 2});
    texture->setAnchorPoint({0.5, 0.5});
    texture->begin();
    scene->visit();
    texture->end();
    return texture;
}

void VXTransitionCrossFade::onEnter() {
    VXTransitionScene::onEnter();
    VXRenderTexture* inTexture = snapshot(_inScene.get());
    VXRenderTexture* outTexture = inTexture ? snapshot(_outScene.get()) : nullptr;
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
