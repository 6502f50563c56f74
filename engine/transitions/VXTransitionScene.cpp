/*
 * Base of the transitions. initWithDuration takes the running scene as outgoing, or a new empty
 * one it owns, and draw visits both scenes in the order sceneOrder set. onEnter turns touch
 * dispatch off and enters both scenes. finish resets both and schedules setNewScene to replace
 * this transition with the incoming scene. onExit and cleanup follow whether that hand-over
 * happened.
 */
#include "engine/transitions/VXTransitionScene.h"

// Platform
#include "platform/Log.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/graphics/VXRenderTexture.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXCamera.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXTouchDispatcher.h"

namespace {

/// Back to the scene's own placement: position (0, 0), scale 1, no rotation, camera restored.
void resetScene(VXScene* scene, bool visible) {
    scene->setVisible(visible);
    scene->setPosition(CGPointZero);
    scene->setScale(1.0f);
    scene->setRotation(0);
    scene->camera()->restore();
}

}  // namespace

VXTransitionScene* VXTransitionScene::transitionWithDuration(double duration, VXScene* scene) {
    return vxCreate<VXTransitionScene>([&](VXTransitionScene& t) { return t.initWithDuration(duration, scene); });
}

bool VXTransitionScene::initWithDuration(double duration, VXScene* scene) {
    if (!VXScene::init()) return false;
    VXScene* running = VXDirector::sharedDirector()->runningScene();
    if (!scene) {
        logLine("%s: no incoming scene", className());
        return false;
    }
    if (scene == running) {
        logLine("%s: the incoming scene %s is the running scene", className(), scene->description().c_str());
        return false;
    }
    _duration = duration;
    _inScene = scene;
    _outScene = running;
    if (!_outScene) {
        // With nothing running, a new empty scene is the outgoing one; _ownsOutScene has onEnter
        // enter it and cleanup clean it up.
        _outScene = VXScene::node();
        _ownsOutScene = true;
    }
    // Called last, once both scenes are set, so an override may read them.
    sceneOrder();
    return true;
}

void VXTransitionScene::draw() {
    VXScene::draw();
    if (_inSceneOnTop) {
        _outScene->visit();
        _inScene->visit();
    } else {
        _inScene->visit();
        _outScene->visit();
    }
}

void VXTransitionScene::onEnter() {
    VXScene::onEnter();
    // How the transition was put up (replaced or pushed), for a transition that never hands over.
    _sendCleanupToScene = VXDirector::sharedDirector()->sendCleanupToScene();
    if (VXTouchDispatcher* dispatcher = VXDirector::sharedDirector()->touchDispatcher()) {
        _touchDispatchWasOn = dispatcher->dispatchEvents();
        dispatcher->setDispatchEvents(false);
    }
    // The transition's own outgoing scene never ran: it enters here so that its actions run.
    if (_ownsOutScene) {
        _outScene->onEnter();
    } else {
        _outScene->onExitTransitionDidStart();
    }
    _inScene->onEnter();
}

void VXTransitionScene::onExit() {
    VXScene::onExit();
    if (VXTouchDispatcher* dispatcher = VXDirector::sharedDirector()->touchDispatcher())
        dispatcher->setDispatchEvents(_touchDispatchWasOn);
    // Once handed over, the incoming scene only hears that its entry transition finished;
    // otherwise it exits like the outgoing one.
    _outScene->onExit();
    if (_handedOver) {
        _inScene->onEnterTransitionDidFinish();
    } else {
        _inScene->onExit();
    }
}

void VXTransitionScene::cleanup() {
    VXScene::cleanup();
    // The outgoing scene is cleaned if the director asked for cleanup or the transition made it;
    // the incoming one only if never handed over.
    if (_sendCleanupToScene || _ownsOutScene) _outScene->cleanup();
    if (!_handedOver) _inScene->cleanup();
}

void VXTransitionScene::finish() {
    // So that whichever scene runs next is not left moved, scaled or turned; the outgoing one is
    // also hidden.
    resetScene(_inScene.get(), true);
    resetScene(_outScene.get(), false);
    // The hand-over waits for a scheduled call; setNewScene unschedules itself, so it replaces the
    // scene once.
    schedule(vx_selector(VXTransitionScene, setNewScene), 0);
}

void VXTransitionScene::setNewScene(double) {
    unschedule(vx_selector(VXTransitionScene, setNewScene));
    VXDirector* director = VXDirector::sharedDirector();
    _sendCleanupToScene = director->sendCleanupToScene();
    // Set before replaceScene, so exit and cleanup calls that follow treat the incoming scene as
    // handed over.
    _handedOver = true;
    director->replaceScene(_inScene.get());
    // Shown again, so that it is seen if it is popped back later.
    _outScene->setVisible(true);
}

void VXTransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

VXCallFunc* VXTransitionScene::finishAction() {
    return VXCallFunc::actionWithTarget(this, vx_selector(VXTransitionScene, finish));
}

VXCallFunc* VXTransitionScene::hideOutShowInAction() {
    return VXCallFunc::actionWithTarget(this, vx_selector(VXTransitionScene, hideOutShowIn));
}

VXRenderTexture* VXTransitionScene::snapshot(VXScene* scene, _vxColor4F background) {
    const CGSize size = VXDirector::sharedDirector()->winSize();
    // Truncated to whole pixels; null when no render texture can be made, which callers handle by
    // swapping the scenes and finishing at once.
    VXRenderTexture* texture = VXRenderTexture::renderTextureWithWidth(int32_t(size.width), int32_t(size.height));
    if (!texture) return nullptr;
    texture->sprite()->setAnchorPoint({0.5, 0.5});
    texture->setPosition({size.width / 2, size.height / 2});
    texture->setAnchorPoint({0.5, 0.5});
    texture->beginWithClear(background.r, background.g, background.b, background.a);
    scene->visit();
    texture->end();
    return texture;
}
