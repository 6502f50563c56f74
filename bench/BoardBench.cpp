// A whole Classic frame while a ten-star group is removed, headless on the phone: the
// director's tick (stage machine, counter, actions of the flying points, explosions and
// fireworks) and the draw of the board, its labels and particles. Each iteration is one
// frame of the removal (stages 1 to 30); the board is dealt again, untimed, when it is
// idle. Reports CPU time per frame: the game's frame budget baseline.

// STD
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/base/VXAutoreleasePool.h"

// Glintor
#include "bench/BenchGame.h"
#include "game/board/GameStatus.h"
#include "game/board/NormalBoardLayer.h"

namespace {

void BM_ClassicFrameDuringTenStarRemoval(benchmark::State& state) {
    VXAutoreleasePool pool;
    BenchGame game(state, [] { return VXScene::node(); });
    if (!game.launched()) return;
    VXScene* scene = game.director()->runningScene();
    Ref<GameStatus> status = vxNew<GameStatus>();
    status->setBoardSize(10);
    status->setNumberOfColor(5);
    const std::vector<uint8_t> map = benchBoardMap();
    Ref<NormalBoardLayer> board;
    const auto deal = [&] {
        if (board) board->removeFromParentAndCleanup(true);
        status->reset();
        status->updataMap(map.data());
        board = NormalBoardLayer::node();
        board->setStatus(status.get());
        scene->addChild(board.get());
        board->createGame();
        game.frames(125);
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
        game.frame();
        ++frames;
    }
    state.SetItemsProcessed(frames);
    board->removeFromParentAndCleanup(true);
    board = nullptr;
}
BENCHMARK(BM_ClassicFrameDuringTenStarRemoval)->Unit(benchmark::kMicrosecond);

}  // namespace
