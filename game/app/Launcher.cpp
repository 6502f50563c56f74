#include "game/app/Launcher.h"

// STD
#include <cstdio>
#include <cstdlib>
#include <string>

// Platform
#include "platform/FontLookup.h"
#include "platform/ImageEncoder.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"

// Vexel
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXGLView.h"
#include "engine/runtime/VXScene.h"

namespace {
/// The scripted finger's contact id; the mouse is 0 and SDL fingers count from 1.
constexpr uint64_t kScriptContact = 1u << 31;

/// A timing line on standard output, at once: a script reads it while the program runs on.
void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}
}  // namespace

Launcher::Launcher(platform::Application& host, const CommandLine& options,
                   std::vector<platform::ScriptedTouch> script, const platform::ClockReading& enteredMain)
    : host_(host), options_(options), script_(std::move(script)), app_(AppController::controllerWithHost(&host)),
      startup_(enteredMain), fontLookup_([] { platform::prepareFontLookup(); }) {
    if (options_.measureFrom) measured_.emplace(*options_.measureFrom);
}

bool Launcher::didFinishLaunching() {
    if (options_.timing) app_->setContextObserver([this] { startup_.contextMade(); });
    if (!app_->didFinishLaunching()) return false;
    // The title's first frame is drawn within the launch.
    timeFrames(app_->director()->totalFrames());
    if (options_.stats) app_->director()->setDisplayStats(true);
    // A measured run repeats itself: chance too starts from the same place every time.
    if (options_.fixedStep) srandom(1);
    platform::RunLoop::main().addAfterPassObserver([this] { afterPass(); });
    return true;
}

void Launcher::timeFrames(uint64_t frames) {
    if (options_.timing && frames >= 1 && !startup_.isComplete()) {
        startup_.firstFramePresented();
        if (startup_.isComplete()) printLine(startup_.line());
    }
    if (measured_) measured_->framesPresented(frames);
}

void Launcher::afterPass() {
    const uint64_t frames = app_->director()->totalFrames();
    timeFrames(frames);
    if (options_.logScenes) logScene(frames);
    const double now = platform::RunLoop::main().now();
    for (; nextScripted_ < script_.size() && script_[nextScripted_].frame <= frames; ++nextScripted_) {
        const platform::ScriptedTouch& touch = script_[nextScripted_];
        host_.touchTracker().report(kScriptContact, touch.phase, touch.location, now);
    }
    if (!quitting_ && options_.frames && frames >= *options_.frames) {
        quitting_ = true;
        host_.quit();
    }
}

void Launcher::willTerminate() {
    // Before the screenshot and the save, which belong to no frame.
    if (measured_ && app_->director()) {
        measured_->end(app_->director()->totalFrames());
        if (const std::string line = measured_->line(); !line.empty()) printLine(line);
    }
    if (!options_.screenshotPath.empty()) writeScreenshot();
    app_->willTerminate();
}

void Launcher::logScene(uint64_t frame) {
    const VXScene* scene = app_->director()->runningScene();
    if (!scene || scene->isTransitionScene() || scene == loggedScene_) return;
    loggedScene_ = scene;
    // The game's scenes each hold one layer of their own class.
    VXArray* children = scene->children();
    const VXObject* shown = children && children->count() ? children->objectAtIndex(0) : scene;
    std::printf("glintor: frame %llu: %s\n", static_cast<unsigned long long>(frame), shown->className());
    std::fflush(stdout);
}

void Launcher::writeScreenshot() {
    VXGLView* view = app_->window();
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = view ? view->readPixels(width, height) : std::vector<uint8_t>{};
    if (pixels.empty() || !platform::writePNG(options_.screenshotPath, width, height, pixels)) {
        logLine("glintor: no screenshot written to '%s'", options_.screenshotPath.c_str());
        exitStatus_ = 1;
    }
}
