#include "game/app/AppController.h"

// STD
#include <cstdlib>
#include <ctime>
#include <string>

// Platform
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/Documents.h"
#include "platform/GLWindow.h"
#include "platform/Log.h"
#include "platform/MainScreen.h"
#include "platform/UnusableDirectories.h"
#include "platform/UserDefaults.h"

// Vexel
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXGLView.h"

// Sonavel
#include "audio/SimpleAudio.h"

// Glintor
#include "game/board/GameControl.h"
#include "game/scenes/GameScene.h"
#include "game/services/AdSupport.h"
#include "game/services/ConsentManager.h"
#include "game/services/GameCenterHelper.h"

namespace {

/// Says in one line at launch that a data directory cannot be used, which covers every file
/// in it, and removes what writes cut short left in one that can; before anything is read or
/// written there.
void prepareDataDirectory(const std::string& directory) {
    const std::string reason = platform::unwritableDirectoryReason(directory);
    if (reason.empty()) {
        platform::removeOrphanedTemporaryFiles(directory);
        return;
    }
    logLine("AppController: the data directory '%s' cannot be used (%s); settings, scores and games will not be kept",
            directory.c_str(), reason.c_str());
    platform::markUnusableDirectory(directory);
}

}  // namespace

AppController* AppController::controllerWithHost(platform::Application* host) {
    return vxCreate<AppController>([&](AppController& controller) { return controller.initWithHost(host); });
}

bool AppController::initWithHost(platform::Application* host) {
    host_ = host;
    return true;
}

AppController::~AppController() = default;

bool AppController::didFinishLaunching() {
    // The settings and the documents share one directory unless both are the XDG defaults.
    prepareDataDirectory(platform::UserDefaults::directory());
    if (platform::documentsDirectory() != platform::UserDefaults::directory())
        prepareDataDirectory(platform::documentsDirectory());
    windowBounds_ = platform::MainScreen::bounds();

    // Creating the view creates the GL context and makes it current: every later step
    // that makes GL objects relies on that.
    view_ = VXGLView::viewWithFrame(windowBounds_, kEAGLColorFormatRGB565, 0, false, nullptr, false, 0);
    if (!view_) return false;
    if (contextObserver_) contextObserver_();

    director_ = static_cast<VXDirectorIOS*>(VXDirector::sharedDirector());
    director_->setAnimationInterval(1.0 / 60);
    director_->setView(view_.get());
    director_->viewDidLoad();
    director_->setProjection(kVXDirectorProjection2D);
    director_->enableRetinaDisplay(true);

    VXTexture2D::setDefaultAlphaPixelFormat(kVXTexture2DPixelFormat_RGBA8888);

    VXFileUtils* fileUtils = VXFileUtils::sharedFileUtils();
    fileUtils->setEnableFallbackSuffixes(false);
    fileUtils->setiPhoneRetinaDisplaySuffix("-hd");
    fileUtils->setiPadSuffix("-ipad");
    fileUtils->setiPadRetinaDisplaySuffix("-ipadhd");

    VXTexture2D::PVRImagesHavePremultipliedAlpha(true);

    control_ = GameControl::sharedGameControl();
    setIdleTimerDisabled(true);
    srandom(unsigned(std::time(nullptr)));
    VXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("element.plist");
    gamecenter_ = GameCenterHelper::sharedGameCenterHelper();
    gamecenter_->authenticateLocalPlayer();

    navController_ = MyNavigationController::controllerWithRootViewController(director_);
    navController_->setNavigationBarHidden(true);
    if (titleSceneFactory_) navController_->setTitleSceneFactory(titleSceneFactory_);
    director_->setDelegate(navController_.get());
    // The services that show screens or banners are handed their host; none looks for it.
    ads::setScreenHost(navController_.get());
    ConsentManager::setScreenPresenter(navController_->screenPresenter());

    // The window becomes visible: touches reach the view, the director's view appears
    // (its display link starts) and the view is laid out (the projection is reshaped
    // and the navigation controller runs the title scene).
    if (host_) {
        view_->attachToHost(*host_);
        view_->context()->show();
    }
    director_->viewWillAppear(false);
    director_->viewDidAppear(false);
    view_->layoutSubviews();
    return true;
}

void AppController::setWindow(VXGLView* window) { view_ = window; }

bool AppController::isDirectorVisible() const {
    return navController_ && navController_->visibleViewController() == static_cast<VXObject*>(director_);
}

void AppController::setIdleTimerDisabled(bool disabled) {
    if (host_) host_->setIdleTimerDisabled(disabled);
}

// A screen presented while the application was inactive or in the background hides the
// director, which would then never be resumed or restarted: what was paused or stopped
// here is undone on the way back whether or not the director is visible then.
void AppController::willResignActive() {
    pausedOnResign_ = isDirectorVisible();
    if (pausedOnResign_) director_->pause();
}

void AppController::didBecomeActive() {
    VXDirector::sharedDirector()->setNextDeltaTimeZero(true);
    if (pausedOnResign_ || isDirectorVisible()) director_->resume();
    pausedOnResign_ = false;
}

void AppController::didEnterBackground() {
    setIdleTimerDisabled(false);
    stoppedInBackground_ = isDirectorVisible();
    if (stoppedInBackground_) director_->stopAnimation();
}

void AppController::willEnterForeground() {
    setIdleTimerDisabled(true);
    if (stoppedInBackground_ || isDirectorVisible()) director_->startAnimation();
    stoppedInBackground_ = false;
}

void AppController::willTerminate() {
    setIdleTimerDisabled(false);
    // Closing the window ends the process: the game in progress is saved, or it would be lost.
    if (GameScene* game = GameScene::sceneOnStage()) game->saveGame();
    // Sign-in and score completions still queued must not reach the ended director.
    GameCenterHelper::purgeSharedGameCenterHelper();
    gamecenter_ = nullptr;
    // A launch that made no view made no director_ either.
    if (director_) director_->viewWillDisappear(false);
    VXDirector::sharedDirector()->end();
    // The window and its context close here, in order, not in static destruction.
    view_.reset();
    if (director_) director_->viewDidUnload();
    // So does the sound device: left open, the audio library's exit handler can abort.
    SimpleAudio::end();
}

void AppController::didReceiveMemoryWarning() { VXDirector::sharedDirector()->purgeCachedData(); }

void AppController::significantTimeChange() { VXDirector::sharedDirector()->setNextDeltaTimeZero(true); }
