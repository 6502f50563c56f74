#pragma once
// The process-wide owner of the main loop: the scene stack and running scene, the
// scheduler, the action manager and the GL view. It draws one frame each time its
// frame source fires. The one instance is a VXDirectorDisplayLink (sharedDirector);
// VXDirectorIOS adds the touch dispatcher, the view-controller hooks and the geometry.
//
// Scene operations only change the stack and the next scene: the switch happens at
// the start of the next frame. Everything runs on the running thread (the main
// thread), which also does all GL work.

// STD
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/time.h>
#include <thread>

// Vexel
#include "engine/base/VXArray.h"
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

class VXActionManager;
class VXDirectorDelegate;
class VXGLView;
class VXNode;
class VXScene;
class VXScheduler;
class VXStatsOverlay;
class VXTouchDispatcher;

/// Projection kinds.
enum VXDirectorProjection : int32_t {
    kVXDirectorProjection2D = 0,
    kVXDirectorProjection3D = 1,
    kVXDirectorProjectionCustom = 2,
    kVXDirectorProjectionDefault = kVXDirectorProjection3D,
};

/// Points × factor = pixels; 1.0 until retina display is on, then 2.0.
float vxContentScaleFactor();
/// Every engine draw call adds one; the statistics display shows and zeroes it.
extern uint64_t __vxNumberOfDraws;

class VXDirector : public VXObject {
public:
    /// The singleton, a VXDirectorDisplayLink, created on first call.
    static VXDirector* sharedDirector();
    /// The class sharedDirector makes, by its className: "VXDirectorDisplayLink".
    static const char* defaultDirector() { return "VXDirectorDisplayLink"; }
    /// Tests only: ends and drops the singleton so the next sharedDirector starts afresh.
    static void purgeSharedDirector();

    bool init();
    const char* className() const override { return "VXDirector"; }
    /// "<Class = 0x… | Size: W x H, view = …>".
    std::string description() const override;

    double animationInterval() const { return _animationInterval; }
    VXScene* runningScene() const { return _runningScene.get(); }
    bool displayStats() const { return _displayStats; }
    void setDisplayStats(bool on) { _displayStats = on; }
    void setDisplayFPS(bool on) { setDisplayStats(on); }
    bool nextDeltaTimeZero() const { return _nextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    bool isPaused() const { return _isPaused; }
    bool getIsPaused() const { return isPaused(); }
    bool isAnimating() const { return _isAnimating; }
    bool sendCleanupToScene() const { return _sendCleanupToScene; }
    std::thread::id runningThread() const { return _runningThread; }
    VXNode* notificationNode() const { return _notificationNode.get(); }
    void setNotificationNode(VXNode* node);
    VXDirectorDelegate* delegate() const { return _delegate; }
    void setDelegate(VXDirectorDelegate* delegate) { _delegate = delegate; }
    uint64_t totalFrames() const { return _totalFrames; }
    double secondsPerFrame() const { return _secondsPerFrame; }
    /// Delta time of the current frame, seconds.
    double dt() const { return _dt; }
    VXScheduler* scheduler() const { return _scheduler.get(); }
    void setScheduler(VXScheduler* scheduler);
    VXActionManager* actionManager() const { return _actionManager.get(); }
    void setActionManager(VXActionManager* manager);
    VXGLView* view() const { return __view.get(); }
    VXGLView* openGLView() const { return view(); }
    /// The iOS director's dispatcher; none here.
    virtual VXTouchDispatcher* touchDispatcher() const { return nullptr; }
    virtual void setTouchDispatcher(VXTouchDispatcher*) {}

    // Scenes.
    /// Pushes the first scene and draws it (the iOS director draws at once, on the running thread).
    virtual void runWithScene(VXScene* scene);
    void pushScene(VXScene* scene);
    /// Removes the top; an emptied stack ends the director.
    void popScene();
    void popToRootScene();
    /// Level 0 ends; a level at or above the count does nothing.
    void popToSceneStackLevel(uint64_t level);
    /// Replaces the top; on an empty stack it acts as pushScene.
    void replaceScene(VXScene* scene);
    virtual void end();
    /// The switch to the next scene, done by the frame.
    void setNextScene();
    uint64_t sceneStackCount() const;

    // Loop.
    virtual void drawScene() {}
    /// The frame source's callback.
    void mainLoop(double timestamp);
    virtual void calculateDeltaTime();
    virtual void startAnimation();
    virtual void stopAnimation() {}
    virtual void setAnimationInterval(double interval) { _animationInterval = interval; }
    /// Drops the interval to 0.25 s and stops scheduler ticks; drawing goes on.
    void pause();
    void resume();

    // View.
    virtual void setView(VXGLView* view);
    void setOpenGLView(VXGLView* view) { setView(view); }
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    void setGLDefaultValues();

    // Geometry; the iOS director implements these.
    virtual CGSize winSize() const { return _winSizeInPoints; }
    CGSize winSizeInPixels() const { return _winSizeInPixels; }
    int32_t projection() const { return _projection; }
    virtual void setProjection(int32_t projection) {}
    virtual void reshapeProjection(CGSize newWindowSize);
    virtual void setViewport() {}
    virtual CGPoint convertToGL(CGPoint point) const { return CGPointZero; }
    virtual CGPoint convertToUI(CGPoint point) const { return CGPointZero; }

    // Statistics (drawn by a VXStatsOverlay, made on first need).
    /// Counts the frame and draws the statistics labels.
    void showStats();
    /// Seconds from the frame's start to now, shown as seconds per frame.
    void calculateMPF();
    /// (Re)makes the statistics labels for the running device.
    void createStatsLabel();
    /// The statistics glyph image as PNG bytes (program data, not to be freed): 256 × 32.
    virtual void getFPSImageData(const uint8_t** data, size_t* length) const;

    /// Empties the caches of data that can be loaded again.
    void purgeCachedData();

protected:
    // Out of line: the members' owners are only declared here.
    VXDirector();
    ~VXDirector() override;

    double _animationInterval = 1.0 / 60;
    double _oldAnimationInterval = 1.0 / 60;
    bool _displayStats = false;
    uint64_t _totalFrames = 0;
    double _secondsPerFrame = 0;
    bool _isPaused = false;
    bool _isAnimating = false;
    Ref<VXScene> _runningScene;
    Ref<VXNode> _notificationNode;
    VXScene* _nextScene = nullptr;
    bool _sendCleanupToScene = false;
    Ref<VXArray> _scenesStack;
    timeval _lastUpdate{};
    double _dt = 0;
    bool _nextDeltaTimeZero = false;
    int32_t _projection = kVXDirectorProjectionDefault;
    VXDirectorDelegate* _delegate = nullptr;
    CGSize _winSizeInPoints;
    CGSize _winSizeInPixels;
    std::thread::id _runningThread;
    Ref<VXScheduler> _scheduler;
    Ref<VXActionManager> _actionManager;
    Ref<VXGLView> __view;
    Ref<VXStatsOverlay> _statsOverlay;

    static void setContentScaleFactorValue(float factor);
};
