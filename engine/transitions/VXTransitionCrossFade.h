#pragma once
// The outgoing scene fades out over the incoming one. Both scenes are drawn once, at the
// start, into render textures of the window's size; only the two snapshots are seen while it
// runs (draw shows nothing of the live scenes), the outgoing snapshot blended over the
// incoming one as its opacity falls from 255 to 0. The snapshots sit in a layer tagged
// VX_TRANSITION_FADE_TAG that lives from onEnter to onExit.
//
// When the GL cannot make the snapshots (logged), the scenes change places at once and the
// transition hands over at the next tick.

// Vexel
#include "engine/transitions/VXTransitionScene.h"


class VXTransitionCrossFade : public VXTransitionOf<VXTransitionCrossFade> {
    VX_CLASS(VXTransitionCrossFade)

public:
    /// Takes the snapshots and starts the fade.
    void onEnter() override;
    /// Removes the snapshots before the base exit.
    void onExit() override;
    /// Nothing: the snapshots, children of the transition, are the picture.
    void draw() override {}

protected:
    VXTransitionCrossFade() = default;

};
