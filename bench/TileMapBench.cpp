// A 100 × 100-tile orthogonal layer of 8-pixel tiles (10,000 quads, every cell filled):
// building it from TMX text, drawing it (one draw call per layer), and scrolling it (the
// map moved every frame, then drawn). One frame = visit + glFinish on a 640 × 960 drawable.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
//
// Last figures (Release, 8-core Xeon VM shared with other builds, load ~36, Mesa llvmpipe):
//   BM_TileMapBuild   2.0 ms               (parse, inflate, 10,000 quads)
//   BM_TileMapDraw    10.1 ms wall, 3.3 ms CPU per frame, 1 draw call
//   BM_TileMapScroll   9.1 ms wall, 3.1 ms CPU per frame, 1 draw call

// STD
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMatrixStack.h"
#include "engine/tilemaps/VXTMXLayer.h"
#include "engine/tilemaps/VXTMXTiledMap.h"
#include "platform/ImageEncoder.h"
#include "tests/support/DataEncoding.h"

namespace {

constexpr int kSide = 100;
constexpr int kTile = 8;

/// The map's text: one zlib layer whose cells cycle through the 16 tiles of "tiles.png".
std::string mapText() {
    std::vector<uint8_t> cells;
    for (int i = 0; i < kSide * kSide; ++i) cells.insert(cells.end(), {uint8_t(1 + i % 16), 0, 0, 0});
    const std::string side = std::to_string(kSide), tile = std::to_string(kTile);
    return "<map orientation=\"orthogonal\" width=\"" + side + "\" height=\"" + side + "\" tilewidth=\"" + tile +
           "\" tileheight=\"" + tile + "\"><tileset name=\"t\" firstgid=\"1\" tilewidth=\"" + tile + "\" tileheight=\"" +
           tile + "\"><image source=\"tiles.png\"/></tileset><layer name=\"ground\" width=\"" + side + "\" height=\"" +
           side + "\"><data encoding=\"base64\" compression=\"zlib\">" +
           test_encoding::base64(test_encoding::deflated(cells)) + "</data></layer></map>";
}

/// Runs body(directory, text) with a drawable and a 32 × 32 tileset image in a fresh directory,
/// inside an autorelease pool; skips without GL.
template <class Body>
void withMapFiles(benchmark::State& state, Body body) {
    auto window = openBenchGLContext(640, 960);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    glStateInvalidate();
    loadPixelProjection(640, 960);
    const auto directory = std::filesystem::temp_directory_path() / ("glintor-tilemap-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    platform::writePNG((directory / "tiles.png").string(), 32, 32, std::vector<uint8_t>(32 * 32 * 4, 180));
    {
        VXAutoreleasePool pool;
        body(directory.string(), mapText());
    }
    VXTextureCache::purgeSharedTextureCache();
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
    freeMatrixStacks();
    std::filesystem::remove_all(directory);
}

void BM_TileMapBuild(benchmark::State& state) {
    withMapFiles(state, [&](const std::string& directory, const std::string& text) {
        for (auto _ : state) {
            VXAutoreleasePool pool;
            benchmark::DoNotOptimize(VXTMXTiledMap::tiledMapWithXML(text, directory));
        }
    });
}

/// Draws the map every frame; scroll moves it first by a few points, wrapping.
void drawFrames(benchmark::State& state, bool scroll) {
    withMapFiles(state, [&](const std::string& directory, const std::string& text) {
        Ref<VXTMXTiledMap> tiled = VXTMXTiledMap::tiledMapWithXML(text, directory);
        if (!tiled || tiled->layerNamed("ground")->textureAtlas()->totalQuads() != kSide * kSide) {
            state.SkipWithError("map not built");
            return;
        }
        uint64_t frame = 0;
        const uint64_t drawsBefore = __vxNumberOfDraws;
        for (auto _ : state) {
            if (scroll) tiled->setPosition(CGPointMake(-double(frame * 3 % 160), -double(frame * 2 % 160)));
            tiled->visit();
            glFinish();
            ++frame;
        }
        state.counters["draws/frame"] = double(__vxNumberOfDraws - drawsBefore) / double(frame ? frame : 1);
        state.counters["quads"] = double(kSide * kSide);
    });
}

void BM_TileMapDraw(benchmark::State& state) { drawFrames(state, false); }
void BM_TileMapScroll(benchmark::State& state) { drawFrames(state, true); }

}  // namespace

BENCHMARK(BM_TileMapBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileMapDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileMapScroll)->Unit(benchmark::kMicrosecond);
