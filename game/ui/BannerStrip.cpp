/*
 * Draws a coloured placeholder strip for a platform banner. Init stores the banner, adds the "Ad"
 * label and lays the strip out at the banner's frame. Each visit draws only when the banner has
 * loaded, and first lays the strip out again if the frame has changed since the last layout.
 */
#include "game/ui/BannerStrip.h"

// Platform
#include "platform/services/BannerAdNetwork.h"

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/runtime/VXDirector.h"

namespace {
constexpr double kTextSize = 20;
}  // namespace

BannerStrip::BannerStrip() = default;
BannerStrip::~BannerStrip() = default;

BannerStrip* BannerStrip::stripWithBanner(std::shared_ptr<platform::BannerView> banner) {
    return vxCreate<BannerStrip>([&](BannerStrip& strip) { return strip.initWithBanner(std::move(banner)); });
}

bool BannerStrip::initWithBanner(std::shared_ptr<platform::BannerView> banner) {
    // Creation fails for a null banner or a failed colour-layer init; the zero size passed here is
    // replaced by layout.
    if (!banner || !initWithColor(kColour, 0, 0)) return false;
    _banner = std::move(banner);
    _text = VXLabelTTF::labelWithString(platform::BannerView::kText, "Helvetica", kTextSize);
    // Label creation may fail, and the strip then draws without text.
    if (_text) addChild(_text);
    layout(_banner->frame());
    return true;
}

void BannerStrip::layout(CGRect frame) {
    _laidOut = frame;
    const double viewHeight = VXDirector::sharedDirector()->winSize().height;
    // Converts the top-left y to the node's bottom-left y: with a view height of 480, a frame y of
    // 0 and a height of 50, the strip's y is 430.
    setPosition({frame.origin.x, viewHeight - frame.origin.y - frame.size.height});
    setContentSize(frame.size);
    if (_text) _text->setPosition({frame.size.width / 2, frame.size.height / 2});
}

void BannerStrip::visit() {
    // When the banner has not loaded, nothing is drawn, children included.
    if (!_banner->isLoaded()) return;
    const CGRect frame = _banner->frame();
    // Compared with the last layout, so a frame that has not moved causes no new layout.
    if (!CGRectEqualToRect(frame, _laidOut)) layout(frame);
    VXLayerColor::visit();
}
