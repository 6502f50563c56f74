#pragma once
// The game launched headless on the phone for a benchmark: the source tree's resources, the
// settings and saves in a temporary directory removed at the end, the application delegate's
// launch with a given first scene, the main run loop on a manual clock that frame() advances
// by one display-link frame, and the director purged at the end. Header-only, like
// BenchGLContext.h.

// STD
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "platform/Documents.h"
#include "platform/MainScreen.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

// Vexel
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/app/AppController.h"
#include "tests/support/AdPromptsAnswered.h"
#include "tests/support/SignedInPlayer.h"

class BenchGame {
public:
    /// Launches with firstScene; when there is no GL, state is skipped and launched() is false.
    BenchGame(benchmark::State& state, std::function<VXScene*()> firstScene) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        VXFileUtils::setResourceRoot(GLINTOR_RESOURCE_DIR);
        std::string pattern = (std::filesystem::temp_directory_path() / "glintor-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dataDir_ = pattern;
        platform::UserDefaults::setDirectory(dataDir_);
        platform::setDocumentsDirectory(dataDir_);
        signInPlayer(dataDir_);
        answerAdPrompts(dataDir_);
        platform::MainScreen::setProfile(*platform::DeviceProfile::named("phone"));
        platform::RunLoop::main().useManualClock(now_);
        app_ = AppController::controllerWithHost(nullptr);
        app_->setTitleSceneFactory(std::move(firstScene));
        launched_ = app_->didFinishLaunching();
        if (!launched_) state.SkipWithError("no OpenGL ES context");
    }
    ~BenchGame() {
        VXDirector::purgeSharedDirector();
        std::error_code ignored;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool launched() const { return launched_; }
    VXDirectorIOS* director() const { return app_->director(); }
    /// One frame: the clock advanced by 1/60 s and the run loop's pass.
    void frame() {
        now_ += 1.0 / 60;
        platform::RunLoop::main().advanceTo(now_);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

private:
    std::string dataDir_;
    double now_ = 100;
    Ref<AppController> app_;
    bool launched_ = false;
};

/// A full 10 × 10 board map whose bottom row is one colour (a group of ten) and whose other
/// cells alternate so the rest of the board still has pairs after that group is removed.
inline std::vector<uint8_t> benchBoardMap() {
    std::vector<uint8_t> map(100);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) map[size_t(y * 10 + x)] = uint8_t(y == 0 ? 1 : 2 + (x / 2 + y) % 4);
    return map;
}
