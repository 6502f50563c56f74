#pragma once
// The glintor program around the application delegate: runs the launch and the
// lifecycle events through AppController and adds what the command line asks for:
// quitting after N presented frames, a screenshot of the last presented frame at
// exit, scripted touches fed in at given frame counts, the log of scenes and the timing
// lines (the start-up's shares, a measured stretch of frames). From its construction a
// worker loads the font configuration, which the title's labels need, beside the launch.

// STD
#include <cstddef>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

// Platform
#include "platform/Application.h"
#include "platform/ClockReading.h"
#include "platform/TouchScript.h"

// Vexel
#include "engine/base/VXObject.h"

class VXScene;

// Glintor
#include "game/app/AppController.h"
#include "game/app/CommandLine.h"
#include "game/app/FrameWindowTiming.h"
#include "game/app/StartupTiming.h"

class Launcher final : public platform::ApplicationDelegate {
public:
    /// enteredMain: the clocks read first thing in main, where the start-up's timing begins.
    Launcher(platform::Application& host, const CommandLine& options, std::vector<platform::ScriptedTouch> script,
             const platform::ClockReading& enteredMain);

    bool didFinishLaunching() override;
    void willResignActive() override { app_->willResignActive(); }
    void didBecomeActive() override { app_->didBecomeActive(); }
    void didEnterBackground() override { app_->didEnterBackground(); }
    void willEnterForeground() override { app_->willEnterForeground(); }
    /// Takes the screenshot while the view still exists, then terminates the app.
    void willTerminate() override;
    void didReceiveMemoryWarning() override { app_->didReceiveMemoryWarning(); }
    void significantTimeChange() override { app_->significantTimeChange(); }

    /// 0, or 1 when the screenshot could not be written.
    int exitStatus() const { return exitStatus_; }

private:
    /// After every run-loop pass: the timing marks, scripted touches that are due, then the frame limit.
    void afterPass();
    /// With --timing and --measure-from: marks what the frames presented so far reach.
    void timeFrames(uint64_t frames);
    void writeScreenshot();
    /// With --log-scenes: a line when a scene other than the last logged one runs, transitions aside.
    void logScene(uint64_t frame);

    platform::Application& host_;
    CommandLine options_;
    std::vector<platform::ScriptedTouch> script_;
    size_t nextScripted_ = 0;
    Ref<AppController> app_;
    bool quitting_ = false;
    /// Compared only, never followed: the logged scene runs until the next one is made and logged.
    const VXScene* loggedScene_ = nullptr;
    int exitStatus_ = 0;
    StartupTiming startup_;
    std::optional<FrameWindowTiming> measured_;
    /// Loads the font configuration while the window and its GL context are made, so the
    /// title's first label does not wait for it. Last: joined before anything else goes.
    std::jthread fontLookup_;
};
