#pragma once
// The application delegate: the launch set-up in its fixed order (window, GL view,
// director, engine and game settings, leaderboard sign-in, navigation controller), then
// the application's lifecycle events passed to the director. The game in progress is saved at termination
// (closing the window), the only event that saves; the leaderboard helper is detached
// then, so no sign-in or score completion still queued reaches the ended director.

// STD
#include <functional>
#include <memory>

// Platform
#include "platform/ApplicationDelegate.h"
#include "platform/CGGeometry.h"

// Vexel
#include "engine/base/VXObject.h"

// Glintor
#include "game/app/MyNavigationController.h"

class AdManager;
class GameCenterHelper;
class GameControl;
class VXDirectorIOS;
class VXGLView;

namespace platform { class Application; }

class AppController : public VXObject, public platform::ApplicationDelegate {
    VX_CLASS(AppController)

public:
    /// host: where the idle timer and touches live (nullptr in tests: both are skipped).
    static AppController* controllerWithHost(platform::Application* host);
    bool initWithHost(platform::Application* host);

    /// The launch set-up; answers YES (NO only when no GL view could be made).
    bool didFinishLaunching() override;
    void willResignActive() override;
    void didBecomeActive() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willTerminate() override;
    void didReceiveMemoryWarning() override;
    void significantTimeChange() override;

    /// The window: its bounds (the main screen's, in points) and the one view in it.
    CGRect windowBounds() const { return windowBounds_; }
    VXGLView* window() const { return view_.get(); }
    /// Retained. Replaces the view the launch made (tests; the launch sets its own).
    void setWindow(VXGLView* window);
    /// Never set: the scenes reach the ad facade themselves. Always null.
    AdManager* adManager() const { return adManager_; }
    /// The settings singleton, looked up at launch.
    GameControl* control() const { return control_; }
    /// The leaderboard singleton that signed the player in at launch; null once termination drops it.
    GameCenterHelper* gamecenter() const { return gamecenter_; }
    MyNavigationController* navController() const { return navController_.get(); }
    VXDirectorIOS* director() const { return director_; }
    /// Called once the launch has made the GL view and its context, before anything it loads (start-up timing).
    void setContextObserver(std::function<void()> observer) { contextObserver_ = std::move(observer); }
    /// Another first scene than the title scene (tests, benchmarks).
    void setTitleSceneFactory(MyNavigationController::SceneFactory factory) { titleSceneFactory_ = std::move(factory); }

protected:
    AppController() = default;
    ~AppController() override;

private:
    bool isDirectorVisible() const;
    void setIdleTimerDisabled(bool disabled);

    platform::Application* host_ = nullptr;
    CGRect windowBounds_;
    Ref<VXGLView> view_;
    Ref<MyNavigationController> navController_;
    GameControl* control_ = nullptr;        // the singleton
    AdManager* adManager_ = nullptr;
    GameCenterHelper* gamecenter_ = nullptr;  // the singleton
    VXDirectorIOS* director_ = nullptr;
    MyNavigationController::SceneFactory titleSceneFactory_;
    std::function<void()> contextObserver_;
    /// The director was paused on resigning active, or stopped on entering the background.
    bool pausedOnResign_ = false;
    bool stoppedInBackground_ = false;
};
