#include "game/app/MyNavigationController.h"

// Vexel
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXScene.h"

MyNavigationController* MyNavigationController::controllerWithRootViewController(VXDirectorIOS* director) {
    return vxCreate<MyNavigationController>(
        [&](MyNavigationController& controller) { return controller.initWithRootViewController(director); });
}

bool MyNavigationController::initWithRootViewController(VXDirectorIOS* director) {
    director_ = director;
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
    return presented_ ? presented_.get() : static_cast<VXObject*>(director_);
}

void MyNavigationController::presentViewController(VXObject* controller) { presented_ = controller; }

void MyNavigationController::dismissViewController() { presented_.reset(); }
