#pragma once
// The scene every scene layer of the game is shown in: a new plain scene holding one new
// layer of the class as its only child.

// Vexel
#include "engine/runtime/VXScene.h"

template <class Layer>
VXScene* sceneHolding() {
    VXScene* scene = VXScene::node();
    if (scene)
        if (Layer* layer = Layer::node()) scene->addChild(layer);
    return scene;
}
