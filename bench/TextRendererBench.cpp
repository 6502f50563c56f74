// Drawing a changing number with the platform's text renderer, as a score label does
// each frame while the score climbs: the digits' glyphs are kept after the first draws,
// so a draw lays out and merges coverage without FreeType.

// STD
#include <string>
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "platform/TextRenderer.h"

namespace {

/// A climbing score drawn into a 160 × 48 premultiplied RGBA bitmap in Helvetica at 35
/// pixels; state.range(0) is the stroke's width in pixels (0: none). Last run (Release,
/// 8 × 2.6 GHz shared): 32 µs CPU plain, 71 µs stroked; 81 and 305 µs with every glyph
/// rendered by FreeType on each draw.
void BM_DrawTextScore(benchmark::State& state) {
    const auto font = platform::Font::named("Helvetica", 35);
    if (!font) {
        state.SkipWithError("no face for Helvetica");
        return;
    }
    platform::TextPaint paint;
    paint.stroke = state.range(0) > 0;
    paint.strokeWidth = float(state.range(0));
    std::vector<uint8_t> pixels(160 * 48 * 4);
    platform::TextBitmap bitmap{pixels.data(), 160, 48, 4};
    std::string text;
    uint64_t score = 0;
    for (auto _ : state) {
        score += 15;
        text = std::to_string(score);
        platform::drawText(text, *font, CGRectMake(0, 0, 160, 48), platform::LineBreakMode::WordWrap,
                           platform::TextAlignment::Center, paint, bitmap);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_DrawTextScore)->Arg(0)->Arg(3);

}  // namespace
