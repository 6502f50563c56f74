// A 1024×1024 sprite sheet: PNG decode alone, and decode plus conversion and upload
// through VXTexture2D (RGBA8888 and RGBA4444). Needs a GL context: run with
// SDL_VIDEODRIVER=offscreen where there is no display.

// STD
#include <filesystem>
#include <unistd.h>
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "bench/BenchGLContext.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXGLStateCache.h"

namespace {

// A sheet with alpha and detail, so the compressor has real work to undo.
const std::string& spriteSheet() {
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / ("glintor-bench-sheet-" + std::to_string(getpid()) + ".png");
        std::vector<uint8_t> pixels(1024 * 1024 * 4);
        for (size_t y = 0; y < 1024; ++y)
            for (size_t x = 0; x < 1024; ++x) {
                uint8_t* p = &pixels[(y * 1024 + x) * 4];
                p[0] = uint8_t(x * 7 + y), p[1] = uint8_t(y * 3), p[2] = uint8_t(x ^ y);
                p[3] = ((x / 64 + y / 64) % 2) ? 255 : uint8_t(x % 256);
            }
        platform::writePNG(file.string(), 1024, 1024, pixels);
        return file.string();
    }();
    return path;
}

void BM_DecodePNG1024(benchmark::State& state) {
    const std::string& path = spriteSheet();
    for (auto _ : state) benchmark::DoNotOptimize(platform::decodeImageFile(path, 4096));
    state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(BM_DecodePNG1024)->Unit(benchmark::kMillisecond);

void BM_DecodeAndUploadPNG1024(benchmark::State& state) {
    auto window = openBenchGLContext();
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    const auto format = static_cast<VXTexture2DPixelFormat>(state.range(0));
    VXTexture2D::setDefaultAlphaPixelFormat(format);
    const std::string& path = spriteSheet();
    {
        VXAutoreleasePool pool;
        for (auto _ : state) {
            auto image = platform::decodeImageFile(path, 4096);
            Ref<VXTexture2D> texture =
                vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithCGImage(&*image, 0); });
            glFinish();
            benchmark::DoNotOptimize(texture.get());
        }
    }
    VXTexture2D::setDefaultAlphaPixelFormat(kVXTexture2DPixelFormat_RGBA8888);
    glStateInvalidate();
    state.SetLabel(VXTexture2D::stringForFormat(format));
}
BENCHMARK(BM_DecodeAndUploadPNG1024)
    ->Arg(kVXTexture2DPixelFormat_RGBA8888)
    ->Arg(kVXTexture2DPixelFormat_RGBA4444)
    ->Unit(benchmark::kMillisecond);

}  // namespace
