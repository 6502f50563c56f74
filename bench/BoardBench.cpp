// A whole Classic frame while a ten-star group is removed, headless on the phone: the
// director's tick (stage machine, counter, actions of the flying points, explosions and
// fireworks) and the draw of the board, its labels and particles. Each iteration is one
// frame of the removal (stages 1 to 30); the board is dealt again, untimed, when it is
// idle. Reports CPU time per frame: the game's frame budget baseline.

// STD
#include <cstdlib>
#include <cstring>
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "platform/MainScreen.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

// Vexel
#include "engine/runtime/VXAutoreleasePool.h"
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/app/AppController.h"
#include "game/board/GameStatus.h"
#include "game/board/NormalBoardLayer.h"

namespace {

/// A full 10 × 10 board whose bottom row is one colour (a group of ten) and whose other
/// cells alternate so the rest of the board still has pairs after the removal.
std::vector<uint8_t> tenStarMap() {
    std::vector<uint8_t> map(100);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) map[size_t(y * 10 + x)] = uint8_t(y == 0 ? 1 : 2 + (x / 2 + y) % 4);
    return map;
}

void BM_ClassicFrameDuringTenStarRemoval(benchmark::State& state) {
    VXAutoreleasePool pool;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    platform::MainScreen::setProfile(*platform::DeviceProfile::named("phone"));
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.useManualClock(100);
    double now = 100;
    const auto frame = [&] {
        now += 1.0 / 60;
        loop.advanceTo(now);
    };
    Ref<AppController> app = AppController::controllerWithHost(nullptr);
    app->setTitleSceneFactory([] { return VXScene::node(); });
    if (!app->didFinishLaunching()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    VXScene* scene = app->director()->runningScene();
    Ref<GameStatus> status = vxNew<GameStatus>();
    status->setBoardSize(10);
    status->setNumberOfColor(5);
    const std::vector<uint8_t> map = tenStarMap();
    Ref<NormalBoardLayer> board;
    const auto deal = [&] {
        if (board) board->removeFromParentAndCleanup(true);
        status->reset();
        status->updataMap(map.data());
        board = NormalBoardLayer::node();
        board->setStatus(status.get());
        scene->addChild(board.get());
        board->createGame();
        for (int i = 0; i < 125; ++i) frame();
        board->selectGroupAt({0, 0});
        board->selectGroupAt({0, 0});
    };

    deal();
    int64_t frames = 0;
    for (auto _ : state) {
        if (board->gameStage() == kStageIdle) {
            state.PauseTiming();
            deal();
            state.ResumeTiming();
        }
        frame();
        ++frames;
    }
    state.SetItemsProcessed(frames);
    board->removeFromParentAndCleanup(true);
    board = nullptr;
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_ClassicFrameDuringTenStarRemoval)->Unit(benchmark::kMicrosecond);

}  // namespace
