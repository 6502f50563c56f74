#pragma once
// Transitions that reveal or hide a snapshot of one scene with a progress timer: the scene is
// drawn once, at the start, into a window-sized render texture, and a progress timer over that
// snapshot runs from one percentage to another over the duration, tagged
// VX_TRANSITION_PROGRESS_TAG, over the live scenes, from onEnter to onExit. The subclasses
// choose the timer's shape (progressTimerNodeWithRenderTexture); the in-out transition also
// reveals the incoming scene's snapshot instead of taking the outgoing one's away.
//
// VXTransitionProgress itself makes no timer: it is abstract, so that no transition can stand
// with touches off and never finish. When the GL cannot make the snapshot (logged), the scenes
// change places at once and the transition hands over at the next tick.

// STD
#include <cstdint>

// Vexel
#include "engine/graphics/VXProgressTimer.h"
#include "engine/transitions/VXTransitionScene.h"

class VXRenderTexture;

/// The tag of the progress timer of the progress transitions, at z-order 2.
inline constexpr int64_t VX_TRANSITION_PROGRESS_TAG = 0xC001;

class VXTransitionProgress : public VXTransitionScene {
public:
    /// Takes the snapshot and starts the timer.
    void onEnter() override;
    /// Removes the timer before the base exit.
    void onExit() override;

    /// A new autoreleased progress timer over texture's sprite, ready to run.
    virtual VXProgressTimer* progressTimerNodeWithRenderTexture(VXRenderTexture* texture) = 0;

protected:
    VXTransitionProgress() = default;

    /// The incoming scene under the outgoing one.
    void sceneOrder() override;
    /// Chooses the scene to snapshot and the percentages: the outgoing scene, 100 to 0.
    virtual void setupTransition();

    /// How a subclass's timer looks; the timer is placed on the window's centre and shows the
    /// snapshot upright.
    struct TimerLook {
        VXProgressTimerType type;
        bool reverseDirection;
        CGPoint midpoint;
        CGPoint barChangeRate;
        float percentage;
    };
    static VXProgressTimer* progressTimer(VXRenderTexture* texture, const TimerLook& look);

    float _to = 0;
    float _from = 0;
    /// One of the two scenes the transition owns.
    VXScene* _sceneToBeModified = nullptr;
};

/// The outgoing scene's snapshot is swept away counter-clockwise from twelve o'clock.
class VXTransitionProgressRadialCCW : public VXTransitionOf<VXTransitionProgressRadialCCW, VXTransitionProgress> {
    VX_CLASS(VXTransitionProgressRadialCCW)

public:
    VXProgressTimer* progressTimerNodeWithRenderTexture(VXRenderTexture* texture) override;

protected:
    VXTransitionProgressRadialCCW() = default;
};

/// The outgoing scene's snapshot is swept away clockwise from twelve o'clock.
class VXTransitionProgressRadialCW : public VXTransitionOf<VXTransitionProgressRadialCW, VXTransitionProgress> {
    VX_CLASS(VXTransitionProgressRadialCW)

public:
    VXProgressTimer* progressTimerNodeWithRenderTexture(VXRenderTexture* texture) override;

protected:
    VXTransitionProgressRadialCW() = default;
};

/// The outgoing scene's snapshot shrinks towards the window's right edge.
class VXTransitionProgressHorizontal : public VXTransitionOf<VXTransitionProgressHorizontal, VXTransitionProgress> {
    VX_CLASS(VXTransitionProgressHorizontal)

public:
    VXProgressTimer* progressTimerNodeWithRenderTexture(VXRenderTexture* texture) override;

protected:
    VXTransitionProgressHorizontal() = default;
};

/// The outgoing scene's snapshot shrinks towards the window's bottom edge.
class VXTransitionProgressVertical : public VXTransitionOf<VXTransitionProgressVertical, VXTransitionProgress> {
    VX_CLASS(VXTransitionProgressVertical)

public:
    VXProgressTimer* progressTimerNodeWithRenderTexture(VXRenderTexture* texture) override;

protected:
    VXTransitionProgressVertical() = default;
};

/// The incoming scene's snapshot grows from the window's centre.
class VXTransitionProgressInOut : public VXTransitionOf<VXTransitionProgressInOut, VXTransitionProgress> {
    VX_CLASS(VXTransitionProgressInOut)

public:
    VXProgressTimer* progressTimerNodeWithRenderTexture(VXRenderTexture* texture) override;

protected:
    VXTransitionProgressInOut() = default;
    /// The incoming scene, 0 to 100.
    void setupTransition() override;
};

/// The outgoing scene's snapshot shrinks into the window's centre.
class VXTransitionProgressOutIn : public VXTransitionOf<VXTransitionProgressOutIn, VXTransitionProgress> {
    VX_CLASS(VXTransitionProgressOutIn)

public:
    VXProgressTimer* progressTimerNodeWithRenderTexture(VXRenderTexture* texture) override;

protected:
    VXTransitionProgressOutIn() = default;
};
