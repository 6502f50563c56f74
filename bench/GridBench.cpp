// A frame of the game screen drawn through an active 15 × 10 grid on its scene (capture
// into the window-sized texture, then one indexed draw of the mesh), for the continuous and
// the tiled mesh. Compare with BM_PlainGameScreenFrame (TransitionBench.cpp), the same
// screen drawn directly. The mesh is not deformed: this is the grid's own cost.
//
// Last figures (Release, Mesa llvmpipe through SDL's offscreen driver, 8-core Xeon shared with
// other builds, load about 37): plain frame 473 µs wall / 261 µs CPU; through Grid3D 4.8 ms
// wall / 282 µs CPU; through TiledGrid3D 4.8 ms wall / 338 µs CPU. The wall time is the
// software rasteriser clearing and filling the 512 × 512 capture and the full-window mesh.

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/effects/VXGrid3D.h"
#include "engine/effects/VXTiledGrid3D.h"
#include "engine/base/VXAutoreleasePool.h"

// Glintor
#include "bench/BenchGame.h"
#include "game/scenes/GameScene.h"

namespace {

constexpr int kSettleFrames = 200;

template <class Grid>
void BM_GameScreenThroughGridFrame(benchmark::State& state) {
    VXAutoreleasePool pool;
    BenchGame game(state, &GameScene::scene);
    if (!game.launched()) return;
    game.frames(kSettleFrames);
    VXScene* scene = game.director()->runningScene();
    Grid* grid = Grid::gridWithSize({15, 10});
    if (!grid) {
        state.SkipWithError("no grid");
        return;
    }
    scene->setGrid(grid);
    grid->setActive(true);
    for (auto _ : state) game.frame();
    state.SetItemsProcessed(state.iterations());
    grid->setActive(false);
    scene->setGrid(nullptr);
}
BENCHMARK(BM_GameScreenThroughGridFrame<VXGrid3D>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreenThroughGridFrame<VXTiledGrid3D>)->Unit(benchmark::kMicrosecond);

}  // namespace
