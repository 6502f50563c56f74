/*
 * Makes a scene root: node defaults, then a centred anchor that is ignored for position, and the
 * window's size.
 */
#include "engine/runtime/VXScene.h"

// Vexel
#include "engine/runtime/VXDirector.h"

bool VXScene::init() {
    if (!VXNode::init()) return false;
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint({0.5, 0.5});
    setContentSize(VXDirector::sharedDirector()->winSize());
    return true;
}
