/*
 * Builds the root controller around the director and, as the director's delegate, starts the title
 * scene the first time a projection reshape finds no scene running; it also answers portrait-only
 * autorotation and reports the modal layer as the visible controller while that layer shows a
 * screen.
 */
#include "game/app/MyNavigationController.h"

// Vexel
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/scenes/MainScene.h"
#include "game/ui/ModalLayer.h"

MyNavigationController* MyNavigationController::controllerWithRootViewController(VXDirectorIOS* director) {
    return vxCreate<MyNavigationController>(
        [&](MyNavigationController& controller) { return controller.initWithRootViewController(director); });
}

bool MyNavigationController::initWithRootViewController(VXDirectorIOS* director) {
    director_ = director;
    // The default factory; setTitleSceneFactory can replace it before the first reshape, and an
    // empty factory means no scene is started.
    titleSceneFactory_ = &MainScene::scene;
    return director != nullptr;
}

bool MyNavigationController::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
}

void MyNavigationController::directorDidReshapeProjection(VXDirector* director) {
    // Every later layout reshapes too; only the first one starts the title scene.
    if (director->runningScene() || !titleSceneFactory_) return;
    // A factory that answers null leaves the director without a scene, so the next reshape calls
    // it again.
    if (VXScene* title = titleSceneFactory_()) director->runWithScene(title);
}

VXObject* MyNavigationController::visibleViewController() const {
    ModalLayer* modal = ModalLayer::sharedModalLayer();
    // Both branches are cast to the common base so the conditional has one type.
    return modal->isShowing() ? static_cast<VXObject*>(modal) : static_cast<VXObject*>(director_);
}
