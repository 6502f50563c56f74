#pragma once
// A scene that stands in for the running scene while the picture changes from it (the
// outgoing scene) to a new (incoming) scene. It owns both, animates them with ordinary node
// actions over its duration, and its last action calls finish, which schedules the hand-over:
// at a later scheduler tick the director replaces the transition by the incoming scene.
//
// The director sends the outgoing scene no exit when a transition comes in, and the incoming
// scene no entry when the transition leaves: the transition passes both on from its own
// onEnter and onExit. Touch dispatch is off from onEnter to onExit; onExit puts back the
// dispatcher's state as onEnter found it.
//
// A transition to no scene, or to the scene already running, is refused and logged: it would
// hand the running scene over to itself. With no running scene the outgoing scene is an empty
// scene of the transition's own, entered and left with it, so that every transition still
// reaches its finish whichever scene carries the finishing action.
//
// Subclasses set their fields before calling the base initialiser (it calls sceneOrder), call
// the base onEnter first and then start their actions. Everything a transition draws with is
// made in onEnter: its frames allocate nothing. Main thread only.

// STD
#include <cstdint>

// Vexel
#include "engine/runtime/VXScene.h"
#include "engine/base/VXTypes.h"

class VXCallFunc;
class VXRenderTexture;

/// The tag of the colour layer of the fade and the cross-fade, at z-order 2.
inline constexpr int64_t VX_TRANSITION_FADE_TAG = 0xFADEFADE;

class VXTransitionScene : public VXScene {
    VX_CLASS(VXTransitionScene)

public:
    /// A new autoreleased transition, or nullptr when it is refused.
    static VXTransitionScene* transitionWithDuration(double duration, VXScene* scene);
    /// duration in seconds; scene is the incoming scene, the director's running scene the
    /// outgoing one (both retained). False, logged, for no scene or the running scene.
    virtual bool initWithDuration(double duration, VXScene* scene);

    bool isTransitionScene() const override { return true; }

    /// Visits the outgoing and incoming scenes in the order of isInSceneOnTop.
    void draw() override;
    /// Touches off; the outgoing scene starts its exit, the incoming scene enters.
    void onEnter() override;
    /// Touches as before; the outgoing scene exits, the incoming one finishes its entry.
    void onExit() override;
    /// Also cleans up the outgoing scene when the director asked for cleanup at the hand-over.
    void cleanup() override;

    /// Resets both scenes (the outgoing one hidden) and schedules setNewScene at interval 0.
    void finish();
    /// The hand-over timer (dt ignored): the director replaces this transition by the incoming scene.
    void setNewScene(double dt);
    /// The incoming scene shown, the outgoing one hidden.
    void hideOutShowIn();

    VXScene* inScene() const { return _inScene.get(); }
    VXScene* outScene() const { return _outScene.get(); }
    /// Seconds.
    double duration() const { return _duration; }
    bool isInSceneOnTop() const { return _inSceneOnTop; }

protected:
    VXTransitionScene() = default;

    /// Sets _inSceneOnTop (yes here); runs inside the initialiser.
    virtual void sceneOrder() { _inSceneOnTop = true; }
    /// A new action that calls finish: the end of every transition's sequences.
    VXCallFunc* finishAction();
    /// An action that calls hideOutShowIn.
    VXCallFunc* hideOutShowInAction();
    /// A new autoreleased window-sized render texture centred on the window, cleared to
    /// background, holding a picture of scene; nullptr (logged) when the GL cannot make it.
    static VXRenderTexture* snapshot(VXScene* scene, _vxColor4F background);

    Ref<VXScene> _inScene;
    Ref<VXScene> _outScene;
    double _duration = 0;
    bool _inSceneOnTop = true;
    bool _sendCleanupToScene = false;

private:
    /// No scene was running: _outScene is the transition's own empty scene.
    bool _ownsOutScene = false;
    /// The dispatcher's switch as onEnter found it.
    bool _touchDispatchWasOn = true;
    /// The director was asked to run _inScene. Until then the incoming scene is the
    /// transition's alone: ended early (the director ends, or another scene replaces the
    /// transition), it must exit and be cleaned up with it, or its actions and timers keep it.
    bool _handedOver = false;
};

/// What every transition class T (derived from Base) shares: its class-level constructor,
/// which answers a T made by T's initWithDuration with the same arguments.
template <class T, class Base = VXTransitionScene>
class VXTransitionOf : public Base {
public:
    /// A new autoreleased T, or nullptr when it is refused.
    template <class... Parameters>
    static T* transitionWithDuration(double duration, VXScene* scene, Parameters... parameters) {
        return vxCreate<T>([&](T& t) { return t.initWithDuration(duration, scene, parameters...); });
    }

protected:
    VXTransitionOf() = default;
};
