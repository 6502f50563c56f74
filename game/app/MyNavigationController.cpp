#include "game/app/MyNavigationController.h"

// Vexel
#include "engine/base/VXArray.h"
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/ui/BannerStrip.h"
#include "game/scenes/MainScene.h"
#include "game/ui/ModalLayer.h"

MyNavigationController* MyNavigationController::controllerWithRootViewController(VXDirectorIOS* director) {
    return vxCreate<MyNavigationController>(
        [&](MyNavigationController& controller) { return controller.initWithRootViewController(director); });
}

bool MyNavigationController::initWithRootViewController(VXDirectorIOS* director) {
    director_ = director;
    titleSceneFactory_ = &MainScene::scene;
    return director != nullptr;
}

bool MyNavigationController::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
}

void MyNavigationController::directorDidReshapeProjection(VXDirector* director) {
    // Every later layout reshapes too; only the first one starts the title scene.
    if (director->runningScene() || !titleSceneFactory_) return;
    if (VXScene* title = titleSceneFactory_()) director->runWithScene(title);
}

VXObject* MyNavigationController::visibleViewController() const {
    ModalLayer* modal = ModalLayer::sharedModalLayer();
    return modal->isShowing() ? static_cast<VXObject*>(modal) : static_cast<VXObject*>(director_);
}

void MyNavigationController::presentViewController(platform::ModalScreen screen) {
    ModalLayer::sharedModalLayer()->present(std::move(screen));
}

void MyNavigationController::dismissViewController() { ModalLayer::sharedModalLayer()->dismiss(); }

platform::ModalScreenPresenter MyNavigationController::screenPresenter() {
    return [self = Ref<MyNavigationController>(this)](platform::ModalScreen screen) {
        self->presentViewController(std::move(screen));
    };
}

CGSize MyNavigationController::viewSize() const { return director_->winSize(); }

namespace {

/// The strip of banner in the view, or null.
BannerStrip* stripOf(const platform::BannerView* banner) {
    VXArray* nodes = ModalLayer::sharedModalLayer()->viewContent()->children();
    for (uint64_t i = 0; nodes && i < nodes->count(); ++i) {
        auto* strip = dynamic_cast<BannerStrip*>(static_cast<VXNode*>(nodes->objectAtIndex(i)));
        if (strip && strip->banner() == banner) return strip;
    }
    return nullptr;
}

}  // namespace

void MyNavigationController::addBannerView(std::shared_ptr<platform::BannerView> banner) {
    if (!banner || stripOf(banner.get())) return;
    if (BannerStrip* strip = BannerStrip::stripWithBanner(std::move(banner)))
        ModalLayer::sharedModalLayer()->viewContent()->addChild(strip);
}

void MyNavigationController::removeBannerView(const platform::BannerView* banner) {
    if (BannerStrip* strip = stripOf(banner)) strip->removeFromParentAndCleanup(true);
}

size_t MyNavigationController::bannerViewCount() const {
    VXArray* nodes = ModalLayer::sharedModalLayer()->viewContent()->children();
    return nodes ? size_t(nodes->count()) : 0;
}
