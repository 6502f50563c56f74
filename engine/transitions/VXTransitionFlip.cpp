#include "engine/transitions/VXTransitionFlip.h"

// Each flip: the base entry, then its turn. The upward orientation of the diagonal zoom flip
// differs from the plain diagonal flip's on purpose: callers pick orientations by class.

void VXTransitionFlipX::onEnter() {
    VXTransitionScene::onEnter();
    runFlip({.upwardOrientation = 1, .inAngleX = 0, .outAngleX = 0, .zoom = false});
}

void VXTransitionFlipY::onEnter() {
    VXTransitionScene::onEnter();
    runFlip({.upwardOrientation = 0, .inAngleX = 90, .outAngleX = 90, .zoom = false});
}

void VXTransitionFlipAngular::onEnter() {
    VXTransitionScene::onEnter();
    runFlip({.upwardOrientation = 1, .inAngleX = -45, .outAngleX = 45, .zoom = false});
}

void VXTransitionZoomFlipX::onEnter() {
    VXTransitionScene::onEnter();
    runFlip({.upwardOrientation = 1, .inAngleX = 0, .outAngleX = 0, .zoom = true});
}

void VXTransitionZoomFlipY::onEnter() {
    VXTransitionScene::onEnter();
    runFlip({.upwardOrientation = 0, .inAngleX = 90, .outAngleX = 90, .zoom = true});
}

void VXTransitionZoomFlipAngular::onEnter() {
    VXTransitionScene::onEnter();
    runFlip({.upwardOrientation = 0, .inAngleX = -45, .outAngleX = 45, .zoom = true});
}
