// Scene transitions on the game's screens, headless on the phone with the game's resources.
//
// BM_PlainGameScreenFrame: one frame of a game screen (background, drifting particles, a dealt
// 10 × 10 Classic board): the baseline. BM_CrossFadeFrame: one frame while the cross-fade runs
// between two such screens; both screens tick, only their two snapshots are drawn. The fade is
// made long so that every measured frame is inside it. BM_CrossFadeStart: the frame that puts
// the cross-fade up and draws both screens into window-sized render textures.
//
// BM_BoardIntoRenderTexture vs BM_BoardDrawnDirectly: begin + visit + end of the 10 × 10 board
// against its visit on the screen; both wait for the GL (glFinish) so the drawing is counted.
//
// The GL rasterises on its own threads, so wall time is the figure to compare. Last figures
// (Release; 8-core 2.6 GHz Xeon VM shared with other builds, load 33 to 45; Mesa software GL
// through SDL's offscreen driver; wall / main-thread CPU, means of 3 to 5 repetitions over
// three runs, which the load moves by up to a third):
//   plain game-screen frame       1391 to 2165 us / 236 to 290 us
//   cross-fade frame              2772 to 3267 us / 112 to 185 us  (1.3x to 2.3x the plain
//                                                                    frame; goal <= 2.5x)
//   cross-fade start frame       16861 to 18382 us / about 1300 us (once: two snapshots)
//   board into a render texture   1751 to 2169 us / 122 to 178 us
//   board drawn directly          1750 to 1894 us / 122 to 193 us

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "platform/GL.h"

// Vexel
#include "engine/graphics/VXRenderTexture.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/transitions/VXTransitionCrossFade.h"

// Glintor
#include "bench/BenchGame.h"
#include "game/board/BoardLayer.h"
#include "game/scenes/GameScene.h"

namespace {

/// Enough frames for a new game screen to deal its board and come to rest.
constexpr int kSettleFrames = 200;
/// Longer than any run: the fade never ends while it is measured.
constexpr double kLongFade = 3600;

/// The Classic game scene (the settings' mode is Classic at launch).
VXScene* gameScreen() { return GameScene::scene(); }

/// Hands a running transition over at once and lets the director switch to its scene.
void endTransition(BenchGame& game, VXTransitionScene* transition) {
    transition->finish();
    game.frames(3);
}

void BM_PlainGameScreenFrame(benchmark::State& state) {
    VXAutoreleasePool pool;
    BenchGame game(state, gameScreen);
    if (!game.launched()) return;
    game.frames(kSettleFrames);
    for (auto _ : state) game.frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainGameScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_CrossFadeFrame(benchmark::State& state) {
    VXAutoreleasePool pool;
    BenchGame game(state, gameScreen);
    if (!game.launched()) return;
    game.frames(kSettleFrames);
    Ref<VXTransitionCrossFade> fade = VXTransitionCrossFade::transitionWithDuration(kLongFade, gameScreen());
    game.director()->replaceScene(fade.get());
    game.frames(kSettleFrames);
    for (auto _ : state) game.frame();
    state.SetItemsProcessed(state.iterations());
    endTransition(game, fade.get());
}
BENCHMARK(BM_CrossFadeFrame)->Unit(benchmark::kMicrosecond);

void BM_CrossFadeStart(benchmark::State& state) {
    VXAutoreleasePool pool;
    BenchGame game(state, gameScreen);
    if (!game.launched()) return;
    game.frames(kSettleFrames);
    for (auto _ : state) {
        state.PauseTiming();
        Ref<VXTransitionCrossFade> fade = VXTransitionCrossFade::transitionWithDuration(kLongFade, gameScreen());
        game.director()->replaceScene(fade.get());
        state.ResumeTiming();
        game.frame();
        state.PauseTiming();
        endTransition(game, fade.get());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrossFadeStart)->Unit(benchmark::kMicrosecond);

/// Runs draw on a settled game screen's board each iteration, waiting for the GL each time.
template <class Draw>
void measureBoardDraw(benchmark::State& state, Draw draw) {
    VXAutoreleasePool pool;
    BenchGame game(state, gameScreen);
    if (!game.launched()) return;
    game.frames(kSettleFrames);
    BoardLayer* board = static_cast<GameScene*>(game.director()->runningScene()->children()->objectAtIndex(0))->currentGame();
    const CGSize size = game.director()->winSize();
    Ref<VXRenderTexture> texture = VXRenderTexture::renderTextureWithWidth(int32_t(size.width), int32_t(size.height));
    for (auto _ : state) {
        draw(board, texture.get());
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BoardIntoRenderTexture(benchmark::State& state) {
    measureBoardDraw(state, [](BoardLayer* board, VXRenderTexture* texture) {
        texture->begin();
        board->visit();
        texture->end();
    });
}
BENCHMARK(BM_BoardIntoRenderTexture)->Unit(benchmark::kMicrosecond);

void BM_BoardDrawnDirectly(benchmark::State& state) {
    measureBoardDraw(state, [](BoardLayer* board, VXRenderTexture*) { board->visit(); });
}
BENCHMARK(BM_BoardDrawnDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace
