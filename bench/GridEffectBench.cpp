// Grid effects on the game screen (background, particles, a dealt board),
// headless on the phone. BM_GameScreenWavesFrame: a frame while a 15 × 10 waves effect runs on
// the scene (vertex update, capture, one mesh draw). BM_TurnOffTilesTransitionFrame: a frame
// while the turn-off-tiles transition runs from one game screen to another. Compare both with
// BM_PlainGameScreenFrame (TransitionBench.cpp). Both effects are made long, so every measured
// frame is inside them.
//
// Figures (Release; Mesa software GL through SDL's offscreen driver; 8-core Xeon VM shared
// with other builds, load 5 to 16; wall / main-thread CPU, two single runs):
//   plain game-screen frame        443 to 815 us / 198 to 214 us
//   15 x 10 waves on the screen   1288 to 2003 us / 283 to 290 us
//   turn-off-tiles transition     2211 to 3445 us / 365 to 404 us
// A second launch in the same process sometimes cannot attach the grid texture (framebuffer
// status 0x8cd6): the effect then runs without a grid (logged) and the figure is not its own.

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/effects/VXGrid3DEffects.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/transitions/VXTransitionTiles.h"

// Glintor
#include "bench/BenchGame.h"
#include "game/scenes/GameScene.h"

namespace {

constexpr int kSettleFrames = 200;
/// Longer than any run.
constexpr double kLong = 3600;

VXScene* gameScreen() { return GameScene::scene(); }

void BM_GameScreenWavesFrame(benchmark::State& state) {
    VXAutoreleasePool pool;
    BenchGame game(state, gameScreen);
    if (!game.launched()) return;
    game.frames(kSettleFrames);
    VXScene* scene = game.director()->runningScene();
    scene->runAction(VXWaves3D::actionWithDuration(kLong, {15, 10}, 900, 20));
    game.frames(2);
    for (auto _ : state) game.frame();
    state.SetItemsProcessed(state.iterations());
    scene->stopAllActions();
    scene->setGrid(nullptr);
}
BENCHMARK(BM_GameScreenWavesFrame)->Unit(benchmark::kMicrosecond);

void BM_TurnOffTilesTransitionFrame(benchmark::State& state) {
    VXAutoreleasePool pool;
    BenchGame game(state, gameScreen);
    if (!game.launched()) return;
    game.frames(kSettleFrames);
    Ref<VXTransitionTurnOffTiles> turn = VXTransitionTurnOffTiles::transitionWithDuration(kLong, gameScreen());
    game.director()->replaceScene(turn.get());
    game.frames(2);
    for (auto _ : state) game.frame();
    state.SetItemsProcessed(state.iterations());
    turn->finish();
    game.frames(3);
}
BENCHMARK(BM_TurnOffTilesTransitionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
