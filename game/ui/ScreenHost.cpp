/*
 * Sends platform screens to the shared modal layer and keeps banners there as BannerStrip children
 * of its view content, finding each strip again by the banner it wraps.
 */
#include "game/ui/ScreenHost.h"

// Vexel
#include "engine/base/VXArray.h"
#include "engine/runtime/VXDirector.h"

// Glintor
#include "game/ui/BannerStrip.h"
#include "game/ui/ModalLayer.h"

void ScreenHost::presentViewController(platform::ModalScreen screen) {
    ModalLayer::sharedModalLayer()->present(std::move(screen));
}

void ScreenHost::dismissViewController() { ModalLayer::sharedModalLayer()->dismiss(); }

platform::ModalScreenPresenter ScreenHost::screenPresenter() {
    return [self = Ref<ScreenHost>(this)](platform::ModalScreen screen) { self->presentViewController(std::move(screen)); };
}

CGSize ScreenHost::viewSize() const { return VXDirector::sharedDirector()->winSize(); }

namespace {

/// The strip of banner in the view, or null.
BannerStrip* stripOf(const platform::BannerView* banner) {
    VXArray* nodes = ModalLayer::sharedModalLayer()->viewContent()->children();
    // The null check covers view content with no children yet; children that are not BannerStrips
    // fail the dynamic_cast and are skipped.
    for (uint64_t i = 0; nodes && i < nodes->count(); ++i) {
        auto* strip = dynamic_cast<BannerStrip*>(static_cast<VXNode*>(nodes->objectAtIndex(i)));
        if (strip && strip->banner() == banner) return strip;
    }
    return nullptr;
}

}  // namespace

void ScreenHost::addBannerView(std::shared_ptr<platform::BannerView> banner) {
    // A null banner, or one already wrapped by a strip, is ignored; a strip that cannot be made
    // adds nothing.
    if (!banner || stripOf(banner.get())) return;
    if (BannerStrip* strip = BannerStrip::stripWithBanner(std::move(banner)))
        ModalLayer::sharedModalLayer()->viewContent()->addChild(strip);
}

void ScreenHost::removeBannerView(const platform::BannerView* banner) {
    if (BannerStrip* strip = stripOf(banner)) strip->removeFromParentAndCleanup(true);
}

size_t ScreenHost::bannerViewCount() const {
    VXArray* nodes = ModalLayer::sharedModalLayer()->viewContent()->children();
    // Counts every child of the view content, which equals the banner count only while strips are
    // its only children.
    return nodes ? size_t(nodes->count()) : 0;
}
