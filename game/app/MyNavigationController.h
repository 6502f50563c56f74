#pragma once
// The window's root view controller: holds the director as its only controller,
// keeps the interface in portrait and, as the director's delegate, runs the title
// scene the first time the director lays out its projection. As the game's screen host
// (game/ui) it shows platform screens and banners over the director; while a screen is
// shown the director is not visible.

// STD
#include <functional>

// Vexel
#include "engine/runtime/VXDirectorDelegate.h"

// Glintor
#include "game/ui/ScreenHost.h"

class VXDirectorIOS;
class VXScene;

/// Interface orientations and the portrait-only mask.
enum : int {
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeLeft = 4,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationMaskPortrait = 2,
};

class MyNavigationController : public ScreenHost, public VXDirectorDelegate {
    VX_CLASS(MyNavigationController)

public:
    /// Makes the first scene: MainScene's unless a test or benchmark sets another.
    using SceneFactory = std::function<VXScene*()>;

    static MyNavigationController* controllerWithRootViewController(VXDirectorIOS* director);
    bool initWithRootViewController(VXDirectorIOS* director);

    int supportedInterfaceOrientations() const { return UIInterfaceOrientationMaskPortrait; }

    // Implements VXDirectorDelegate.
    /// YES for portrait and upside-down portrait only.
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;
    /// Runs the title scene when the director runs none.
    void directorDidReshapeProjection(VXDirector* director) override;
    bool respondsToShouldAutorotate() const override { return true; }
    bool respondsToDirectorDidReshapeProjection() const override { return true; }

    void setTitleSceneFactory(SceneFactory factory) { titleSceneFactory_ = std::move(factory); }
    void setNavigationBarHidden(bool hidden) { navigationBarHidden_ = hidden; }
    bool isNavigationBarHidden() const { return navigationBarHidden_; }

    VXDirectorIOS* rootViewController() const { return director_; }
    /// The director, or the modal layer while it shows a screen.
    VXObject* visibleViewController() const;

protected:
    MyNavigationController() = default;
    ~MyNavigationController() override = default;

private:
    VXDirectorIOS* director_ = nullptr;  // the director lives for the process
    SceneFactory titleSceneFactory_;
    bool navigationBarHidden_ = false;
};
