#pragma once
// The base of the flip transitions: a transition with an orientation, 0 or 1, that chooses
// which way the scenes turn. Every flip turns the outgoing scene away over the first half of
// the duration and the incoming one into place over the second half, each with an orbit
// camera; the subclasses differ only in the camera's tilt (angle X), in which orientation
// turns the incoming scene up from 270 degrees (the other turns it down from 90), and in
// whether the scenes also zoom.

// STD
#include <cstdint>

// Vexel
#include "engine/transitions/VXTransitionScene.h"

class VXTransitionSceneOriented : public VXTransitionOf<VXTransitionSceneOriented> {
    VX_CLASS(VXTransitionSceneOriented)

public:
    using VXTransitionScene::initWithDuration;
    /// orientation: 0 or 1, stored after the base initialiser.
    bool initWithDuration(double duration, VXScene* scene, int32_t orientation);

    int32_t orientation() const { return _orientation; }

protected:
    VXTransitionSceneOriented() = default;

    /// How one flip class turns its scenes.
    struct FlipTurn {
        /// The orientation that turns the incoming scene from 270 degrees by +90.
        int32_t upwardOrientation;
        /// The cameras' angle X, in degrees.
        float inAngleX, outAngleX;
        /// The outgoing scene shrinks to half while it turns away, the incoming one grows back.
        bool zoom;
    };
    /// After the base onEnter: hides the incoming scene and runs both scenes' turns, then finish.
    void runFlip(const FlipTurn& turn);

    int32_t _orientation = 0;
};
