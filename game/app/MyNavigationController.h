#pragma once
// The window's root view controller: holds the director as its only controller,
// keeps the interface in portrait and, as the director's delegate, runs the title
// scene the first time the director lays out its projection. Platform screens
// (alerts, leaderboards, share sheets, full-screen ads) are presented over the director
// here, on the game's modal layer; while one is shown the director is not visible.

// STD
#include <functional>
#include <memory>

// Platform
#include "platform/CGGeometry.h"
#include "platform/services/ModalScreen.h"

// Vexel
#include "engine/runtime/VXDirectorDelegate.h"
#include "engine/base/VXObject.h"

namespace platform {
class BannerView;
}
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

class MyNavigationController : public VXObject, public VXDirectorDelegate {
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
    /// Shows a platform screen over the director (it is then no longer visible).
    void presentViewController(platform::ModalScreen screen);
    /// Closes the screen on show without running any of its completions.
    void dismissViewController();
    /// The presenter of platform screens that services are handed.
    platform::ModalScreenPresenter screenPresenter();

    /// The view's bounds in points (the director's design size); the desktop view has no
    /// safe-area insets.
    CGSize viewSize() const;
    /// Places banner in the view over every scene (drawn once it has an ad); once only.
    void addBannerView(std::shared_ptr<platform::BannerView> banner);
    /// Takes banner out of the view; nothing when it is not there.
    void removeBannerView(const platform::BannerView* banner);
    /// Banners in the view.
    size_t bannerViewCount() const;

protected:
    MyNavigationController() = default;
    ~MyNavigationController() override = default;

private:
    VXDirectorIOS* director_ = nullptr;  // the director lives for the process
    SceneFactory titleSceneFactory_;
    bool navigationBarHidden_ = false;
};
