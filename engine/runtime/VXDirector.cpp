/*
 * Runs the engine's frame loop around a stack of scenes. The push, pop and replace calls only edit
 * _scenesStack and set _nextScene and the cleanup flag; the next frame's setNextScene then exits
 * the outgoing scene and enters the new one. A lazily created singleton holds the stack,
 * scheduler, action manager, view and statistics overlay, and end tears all of them down while the
 * GL context stays current so the caches can free their GL objects. Timing state (_lastUpdate,
 * _dt, _nextDeltaTimeZero) is shared by calculateDeltaTime, startAnimation, pause, resume and
 * calculateMPF, and subclasses supply the drawing, the frame source and the projection.
 */
#include "engine/runtime/VXDirector.h"

// STD
#include <algorithm>
#include <cstdio>

// Platform
#include "platform/GL.h"
#include "platform/GLWindow.h"
#include "platform/Log.h"
#include "platform/TextRenderer.h"

// Vexel
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXActionManager.h"
#include "engine/runtime/VXCacheRegistry.h"
#include "engine/runtime/VXDirectorDisplayLink.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXGLView.h"
#include "engine/runtime/VXScene.h"
#include "engine/runtime/VXScheduler.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/runtime/VXStatsOverlay.h"
#include "engine/runtime/vxFPSImages.h"

// A global draw counter; showStats zeroes it itself when no statistics overlay can be made.
uint64_t __vxNumberOfDraws = 0;

namespace {

// Owns the singleton; only purgeSharedDirector resets it.
Ref<VXDirector> sharedInstance;
// Backs vxContentScaleFactor; it is set through setContentScaleFactorValue and put back to 1 when
// the singleton is purged.
float contentScaleFactor = 1.0f;

/// Seconds from earlier to later.
double secondsBetween(const timeval& earlier, const timeval& later) {
    // Borrows across the second boundary, for example {5 s, 900000 µs} to {6 s, 100000 µs} gives 1
    // + (-800000 / 1000000) = 0.2 s.
    return double(later.tv_sec - earlier.tv_sec) + double(later.tv_usec - earlier.tv_usec) / 1000000.0;
}

}  // namespace

float vxContentScaleFactor() { return contentScaleFactor; }

void VXDirector::setContentScaleFactorValue(float factor) { contentScaleFactor = factor; }

VXDirector* VXDirector::sharedDirector() {
    // Made on the first call only; later calls return the same object until purgeSharedDirector
    // drops it.
    if (!sharedInstance) sharedInstance = Ref<VXDirector>(vxNew<VXDirectorDisplayLink>());
    return sharedInstance.get();
}

void VXDirector::purgeSharedDirector() {
    if (!sharedInstance) return;
    // end runs before the reference is dropped, so scenes exit and caches are freed while the
    // director still exists.
    sharedInstance->end();
    sharedInstance.reset();
    contentScaleFactor = 1.0f;
}

bool VXDirector::init() {
    _scenesStack = VXArray::arrayWithCapacity(10);
    _scheduler = vxNew<VXScheduler>();
    _actionManager = vxNew<VXActionManager>();
    // If any allocation fails, init fails before the action manager is scheduled.
    if (!_scenesStack || !_scheduler || !_actionManager) return false;
    // Lowest priority: every frame all actions step before any other update or timer.
    _scheduler->scheduleUpdateForTarget(_actionManager.get(), kVXPrioritySystem, false);
    return true;
}

VXDirector::VXDirector() = default;
VXDirector::~VXDirector() = default;

std::string VXDirector::description() const {
    char text[160];
    // snprintf truncates to the 160-byte buffer, and %0.f prints the size without decimals.
    std::snprintf(text, sizeof text, "<%s = %p | Size: %0.f x %0.f, view = %s>", className(),
                  static_cast<const void*>(this), _winSizeInPoints.width, _winSizeInPoints.height,
                  __view ? __view->description().c_str() : "(null)");
    return text;
}

void VXDirector::setNotificationNode(VXNode* node) { _notificationNode = node; }
void VXDirector::setScheduler(VXScheduler* scheduler) { _scheduler = scheduler; }
void VXDirector::setActionManager(VXActionManager* manager) { _actionManager = manager; }

uint64_t VXDirector::sceneStackCount() const { return _scenesStack->count(); }

void VXDirector::runWithScene(VXScene* scene) {
    pushScene(scene);
    startAnimation();
}

void VXDirector::pushScene(VXScene* scene) {
    if (!scene) return;
    // A scene pushed over stays on the stack, so at the switch the outgoing scene is exited but
    // not cleaned up.
    _sendCleanupToScene = false;
    _scenesStack->addObject(scene);
    _nextScene = scene;
}

void VXDirector::replaceScene(VXScene* scene) {
    if (!scene) return;
    // With nothing to replace the scene becomes the only one, rather than a read of a missing top.
    if (_scenesStack->count() == 0) {
        logLine("VXDirector: replaceScene on an empty scene stack; pushing the scene instead");
        pushScene(scene);
        return;
    }
    // The replaced scene leaves the stack, so it is cleaned up at the switch.
    _sendCleanupToScene = true;
    _scenesStack->replaceObjectAtIndex(_scenesStack->count() - 1, scene);
    _nextScene = scene;
}

void VXDirector::popScene() {
    if (_scenesStack->count() == 0) {
        logLine("VXDirector: popScene on an empty scene stack ignored");
        return;
    }
    _scenesStack->removeLastObject();
    // Popping the last scene ends the director rather than leaving no next scene.
    if (_scenesStack->count() == 0) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = static_cast<VXScene*>(_scenesStack->lastObject());
}

void VXDirector::popToRootScene() { popToSceneStackLevel(1); }

void VXDirector::popToSceneStackLevel(uint64_t level) {
    if (level == 0) {
        end();
        return;
    }
    // A level equal to the count also returns, because no scene is above it.
    if (level >= _scenesStack->count()) return;
    // Example: with three scenes, level 1 pops the top two, exits each one that is still running,
    // cleans both and leaves the root as the next scene.
    while (_scenesStack->count() > level) {
        // Held while it exits: the stack may hold the only reference.
        Ref<VXScene> current = static_cast<VXScene*>(_scenesStack->lastObject());
        if (current->isRunning()) {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        current->cleanup();
        _scenesStack->removeLastObject();
    }
    _nextScene = static_cast<VXScene*>(_scenesStack->lastObject());
    // The popped scenes were already cleaned, so the switch does not clean them again.
    _sendCleanupToScene = false;
}

void VXDirector::setNextScene() {
    Ref<VXScene> outgoing = _runningScene;
    // Transition scenes take over the exit and entry calls of the scenes they join.
    const bool runningIsTransition = outgoing && outgoing->isTransitionScene();
    const bool nextIsTransition = _nextScene && _nextScene->isTransitionScene();
    // When the next scene is a transition, the outgoing scene's exit is left to it; cleanup
    // follows the flag set by the last scene call.
    if (!nextIsTransition && outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (_sendCleanupToScene) outgoing->cleanup();
    }
    _runningScene = _nextScene;
    _nextScene = nullptr;
    // When the scene being left was a transition, the new scene's entry is left to it.
    if (!runningIsTransition && _runningScene) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

void VXDirector::end() {
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    _runningScene.reset();
    _nextScene = nullptr;
    // With the stack empty and _nextScene cleared, a later frame has no scene to switch to.
    _scenesStack->removeAllObjects();
    stopAnimation();
    if (_statsOverlay) _statsOverlay->removeLabels();
    // The delegate is not owned, so it is only forgotten.
    _delegate = nullptr;
    // Its textures must go while the context still exists.
    if (_notificationNode && _notificationNode->isRunning()) _notificationNode->onExit();
    _notificationNode.reset();

    // The view owns the GL context: keep it, and current, until the caches have freed
    // their GL objects and the state cache is reset.
    Ref<VXGLView> contextHolder = __view;
    setView(nullptr);
    if (contextHolder) contextHolder->context()->makeCurrent();

    // The caches are purged after makeCurrent so that their GL deletions go to the view's context.
    VXCacheRegistry::purgeAll();
    VXShaderCache::purgeSharedShaderCache();
    VXFileUtils::sharedFileUtils()->purgeCachedEntries();
    glStateDeleteRecycledTextures();
    glStateInvalidate();
    // GL errors are read only when a context was made current.
    if (contextHolder) {
        const GLenum error = glGetError();
        if (error) std::printf("OpenGL error 0x%04X in %s %d\n", error, "-[VXDirector end]", 503);
    }
}

// The timestamp is unused; drawScene measures its own delta time.
void VXDirector::mainLoop(double) { drawScene(); }

void VXDirector::calculateDeltaTime() {
    timeval now;
    // If the clock fails, dt is 0 and _lastUpdate keeps its old value.
    if (gettimeofday(&now, nullptr) != 0) {
        _dt = 0;
        return;
    }
    if (_nextDeltaTimeZero) {
        _dt = 0;
        _nextDeltaTimeZero = false;
    } else {
        // Clamped at 0 so that a clock stepping backwards never gives a negative delta.
        _dt = std::max(0.0, secondsBetween(_lastUpdate, now));
    }
    _lastUpdate = now;
}

// Only marks the next frame for a zero delta; subclasses start the real frame source.
void VXDirector::startAnimation() { _nextDeltaTimeZero = true; }

// Pausing and resuming announce nothing: no one here observes the flag (there is no
// key-value observing), so whoever needs it asks isPaused().
void VXDirector::pause() {
    // Returning early when already paused keeps the saved interval from being overwritten with
    // 0.25.
    if (_isPaused) return;
    _oldAnimationInterval = _animationInterval;
    setAnimationInterval(0.25);
    _isPaused = true;
}

void VXDirector::resume() {
    if (!_isPaused) return;
    setAnimationInterval(_oldAnimationInterval);
    // Resetting the clock and dt keeps the paused time out of the next delta.
    gettimeofday(&_lastUpdate, nullptr);
    _isPaused = false;
    _dt = 0;
}

void VXDirector::setView(VXGLView* view) {
    // Setting the same view again returns early, so the labels and GL defaults are not redone.
    if (view == __view.get()) return;
    __view = view;
    // Pixels equal points here; the iOS director rescales them by the content scale factor.
    _winSizeInPoints = _winSizeInPixels = view ? view->bounds().size : CGSizeZero;
    if (view) {
        createStatsLabel();
        setGLDefaultValues();
    }
}

void VXDirector::setAlphaBlending(bool on) {
    // On uses premultiplied-alpha blending; off makes the source replace the destination.
    if (on) glStateBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glStateBlendFunc(GL_ONE, GL_ZERO);
}

void VXDirector::setDepthTest(bool on) {
    // Pending cached state is flushed before the direct depth calls.
    glStateFlush();
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void VXDirector::setGLDefaultValues() {
    setAlphaBlending(true);
    // Depth testing is on only when the view has a depth buffer.
    setDepthTest(__view && __view->depthFormat() != 0);
    setProjection(_projection);
    glClearColor(0, 0, 0, 1);
}

void VXDirector::reshapeProjection(CGSize newWindowSize) {
    _winSizeInPoints = _winSizeInPixels = newWindowSize;
    setProjection(_projection);
}

void VXDirector::showStats() {
    if (!_statsOverlay) createStatsLabel();
    // Without an overlay the draw counter is still zeroed on each call.
    if (_statsOverlay) _statsOverlay->show(_dt, _secondsPerFrame);
    else __vxNumberOfDraws = 0;
}

void VXDirector::createStatsLabel() {
    if (!_statsOverlay) _statsOverlay = VXStatsOverlay::make();
    if (_statsOverlay) _statsOverlay->createLabels();
}

void VXDirector::getFPSImageData(const uint8_t** data, size_t* length) const {
    *data = kVXFPSImage;
    *length = kVXFPSImageLength;
}

void VXDirector::calculateMPF() {
    timeval now;
    gettimeofday(&now, nullptr);
    // Measured from _lastUpdate, which the delta-time step sets at the frame's start.
    _secondsPerFrame = secondsBetween(_lastUpdate, now);
}

void VXDirector::purgeCachedData() {
    // Trims the caches rather than purging them, unlike end.
    VXCacheRegistry::trimAll();
    platform::purgeTextCaches();
    VXFileUtils::sharedFileUtils()->purgeCachedEntries();
}
