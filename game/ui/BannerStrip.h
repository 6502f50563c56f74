#pragma once
// How the view draws a banner of the ad network (platform::BannerView): a plain coloured
// strip of the banner's frame with the text "Ad", drawn only once the banner has loaded
// an ad (a failed one stays empty). The frame is in the view's points, origin at the top
// left; the strip follows it when the banner's owner moves it.
// The navigation controller's view owns the strip, so its texture goes with the view
// while the GL context lives; the banner's owner keeps only the platform banner.
// Main thread only. Drawing a settled strip allocates nothing.

// STD
#include <memory>

// Platform
#include "platform/CGGeometry.h"

// Vexel
#include "engine/runtime/VXLayerColor.h"

namespace platform {
class BannerView;
}
class VXLabelTTF;

class BannerStrip : public VXLayerColor {
    VX_CLASS(BannerStrip)

public:
    static constexpr _vxColor4B kColour = {40, 110, 200, 255};

    static BannerStrip* stripWithBanner(std::shared_ptr<platform::BannerView> banner);
    bool initWithBanner(std::shared_ptr<platform::BannerView> banner);

    const platform::BannerView* banner() const { return _banner.get(); }
    /// Draws the strip while the banner has an ad, at the banner's frame.
    void visit() override;

protected:
    BannerStrip();
    ~BannerStrip() override;

private:
    /// Places the strip and its text at the banner's frame.
    void layout(CGRect frame);

    std::shared_ptr<platform::BannerView> _banner;
    VXLabelTTF* _text = nullptr;  // a child
    CGRect _laidOut = CGRectZero;
};
