#pragma once
// The picture fades to a colour over the first half of the duration, the scenes change
// places, and it fades back from the colour to the incoming scene over the second half. The
// colour is a layer over both scenes, tagged VX_TRANSITION_FADE_TAG, that lives from onEnter
// to onExit.

// Vexel
#include "engine/base/VXTypes.h"
#include "engine/transitions/VXTransitionScene.h"

class VXTransitionFade : public VXTransitionOf<VXTransitionFade> {
    VX_CLASS(VXTransitionFade)

public:
    /// Through black.
    bool initWithDuration(double duration, VXScene* scene) override;
    bool initWithDuration(double duration, VXScene* scene, _vxColor3B color);

    void onEnter() override;
    /// Removes the colour layer after the base exit.
    void onExit() override;

    /// The colour's red, green and blue; its alpha stays 0.
    _vxColor4B color() const { return _color; }

protected:
    VXTransitionFade() = default;

private:
    _vxColor4B _color{0, 0, 0, 0};
};
