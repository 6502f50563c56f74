#pragma once
// Flips: the outgoing scene turns away about the vertical axis (VXTransitionFlipX), the
// horizontal axis (VXTransitionFlipY) or a diagonal (VXTransitionFlipAngular), and the
// incoming scene turns into place after it. The zoom flips also shrink the outgoing scene to
// half as it turns and grow the incoming one back from half.

// Vexel
#include "engine/transitions/VXTransitionSceneOriented.h"

class VXTransitionFlipX : public VXTransitionOf<VXTransitionFlipX, VXTransitionSceneOriented> {
    VX_CLASS(VXTransitionFlipX)

public:
    void onEnter() override;

protected:
    VXTransitionFlipX() = default;
};

class VXTransitionFlipY : public VXTransitionOf<VXTransitionFlipY, VXTransitionSceneOriented> {
    VX_CLASS(VXTransitionFlipY)

public:
    void onEnter() override;

protected:
    VXTransitionFlipY() = default;
};

class VXTransitionFlipAngular : public VXTransitionOf<VXTransitionFlipAngular, VXTransitionSceneOriented> {
    VX_CLASS(VXTransitionFlipAngular)

public:
    void onEnter() override;

protected:
    VXTransitionFlipAngular() = default;
};

class VXTransitionZoomFlipX : public VXTransitionOf<VXTransitionZoomFlipX, VXTransitionSceneOriented> {
    VX_CLASS(VXTransitionZoomFlipX)

public:
    void onEnter() override;

protected:
    VXTransitionZoomFlipX() = default;
};

class VXTransitionZoomFlipY : public VXTransitionOf<VXTransitionZoomFlipY, VXTransitionSceneOriented> {
    VX_CLASS(VXTransitionZoomFlipY)

public:
    void onEnter() override;

protected:
    VXTransitionZoomFlipY() = default;
};

class VXTransitionZoomFlipAngular : public VXTransitionOf<VXTransitionZoomFlipAngular, VXTransitionSceneOriented> {
    VX_CLASS(VXTransitionZoomFlipAngular)

public:
    void onEnter() override;

protected:
    VXTransitionZoomFlipAngular() = default;
};
