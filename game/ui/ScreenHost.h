#pragma once
// Where platform screens (alerts, leaderboards, share sheets, full-screen ads) and ad
// banners are shown over the director: both on the game's modal layer (ModalLayer), the
// screens above every scene and the banners in its view content, under the screens.
// The application's navigation controller is the one host; services are handed it, or
// its screenPresenter, at launch and never look for it. Main thread only.

// STD
#include <cstddef>
#include <memory>

// Platform
#include "platform/CGGeometry.h"
#include "platform/services/ModalScreen.h"

// Vexel
#include "engine/base/VXObject.h"

namespace platform {
class BannerView;
}

class ScreenHost : public VXObject {
    VX_CLASS(ScreenHost)

public:
    /// Shows a platform screen over the director (it is then no longer visible).
    void presentViewController(platform::ModalScreen screen);
    /// Closes the screen on show without running any of its completions.
    void dismissViewController();
    /// presentViewController as a presenter; it keeps this host alive.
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
    ScreenHost() = default;
    ~ScreenHost() override = default;
};
