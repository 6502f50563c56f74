// Particles per frame: the update (emission, ageing, moving), the quad fill and the upload
// of 1, 10 and 50 systems of 500 to 2,000 living particles, drawn standalone (one buffer
// orphaned and mapped per system) or through one particle batch (one atlas upload), and
// the game's worst frame: a ten-star removal's explosions and fireworks over the
// background effect. Drawing runs on the GL context of a hidden 64x64 window with one-
// pixel particles, so rasterising costs next to nothing and the CPU side is what counts.

// STD
#include <memory>
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/graphics/VXParticleBatchNode.h"
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXScheduler.h"

namespace {

constexpr double kFrame = 1.0 / 60;

/// One hidden window and context for the whole run; false without GL.
bool ensureContext() {
    static std::unique_ptr<platform::GLWindow> window = [] {
        auto made = openBenchGLContext(64, 64);
        if (made) glStateInvalidate();
        return made;
    }();
    return window != nullptr;
}

/// A system kept full: particles live about a second and are replaced as they die.
Ref<VXParticleSystemQuad> steadySystem(uint64_t particles, VXTexture2D* texture) {
    Ref<VXParticleSystemQuad> system = VXParticleSystemQuad::particleWithTotalParticles(particles);
    system->setLife(1);
    system->setLifeVar(0.5f);
    system->setEmissionRate(float(particles) * 2);
    system->setDuration(kVXParticleDurationInfinity);
    system->setSpeed(40);
    system->setSpeedVar(20);
    system->setAngleVar(180);
    system->setGravity(CGPointMake(0, -30));
    system->setStartSize(0.02f);
    system->setEndSize(0.01f);
    system->setStartSpinVar(90);
    system->setStartColor({1, 0.5f, 0.2f, 1});
    system->setEndColor({0.2f, 0.2f, 1, 0});
    system->setTexture(texture);
    return system;
}

Ref<VXTexture2D> whiteTexture() {
    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    return vxNew<VXTexture2D>([&](VXTexture2D& t) {
        return t.initWithData(white, kVXTexture2DPixelFormat_RGBA8888, 2, 2, CGSizeMake(2, 2));
    });
}

/// Ends the director after a case: its scheduler keeps every system's update alive.
void endDirector() {
    VXDirector::sharedDirector()->scheduler()->unscheduleAll();
    VXDirector::purgeSharedDirector();
}

/// Warms the systems up to their steady count, then times frames of step (which updates
/// them and draws); items are living particles, so the rate is particles per second.
template <class Step>
void timeFrames(benchmark::State& state, std::vector<Ref<VXParticleSystemQuad>>& all, Step step) {
    for (int warm = 0; warm < 120; ++warm)
        for (auto& system : all) system->update(kFrame);
    uint64_t living = 0;
    for (auto _ : state) living = step();
    glFinish();
    state.SetItemsProcessed(int64_t(state.iterations() * living));
    state.counters["particles"] = double(living);
}

/// Arguments: systems, particles per system.
void BM_ParticlesStandalone(benchmark::State& state) {
    if (!ensureContext()) return state.SkipWithError("no GL context");
    VXAutoreleasePool pool;
    Ref<VXTexture2D> texture = whiteTexture();
    std::vector<Ref<VXParticleSystemQuad>> all;
    for (int64_t i = 0; i < state.range(0); ++i) all.push_back(steadySystem(uint64_t(state.range(1)), texture));
    timeFrames(state, all, [&] {
        uint64_t living = 0;
        for (auto& system : all) {
            system->update(kFrame);
            system->visit();
            living += system->particleCount();
        }
        return living;
    });
    all.clear();
    endDirector();
}

void BM_ParticlesBatched(benchmark::State& state) {
    if (!ensureContext()) return state.SkipWithError("no GL context");
    VXAutoreleasePool pool;
    Ref<VXTexture2D> texture = whiteTexture();
    Ref<VXParticleBatchNode> batch =
        VXParticleBatchNode::batchNodeWithTexture(texture, uint64_t(state.range(0) * state.range(1)));
    std::vector<Ref<VXParticleSystemQuad>> all;
    for (int64_t i = 0; i < state.range(0); ++i) {
        all.push_back(steadySystem(uint64_t(state.range(1)), texture));
        batch->addChild(all.back());
    }
    timeFrames(state, all, [&] {
        uint64_t living = 0;
        for (auto& system : all) {
            system->update(kFrame);
            living += system->particleCount();
        }
        batch->visit();
        return living;
    });
    batch->removeAllChildrenWithCleanup(true);
    all.clear();
    endDirector();
}

void particleArguments(benchmark::internal::Benchmark* bench, bool batched) {
    for (int64_t systems : {1, 10, 50}) {
        for (int64_t particles : {500, 1000, 2000}) {
            // One batch atlas addresses at most 16,384 quads.
            if (batched && systems * particles > 16384) continue;
            bench->Args({systems, particles});
        }
    }
}

BENCHMARK(BM_ParticlesStandalone)->Apply([](auto* b) { particleArguments(b, false); })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesBatched)->Apply([](auto* b) { particleArguments(b, true); })->Unit(benchmark::kMicrosecond);

/// The game's worst moment: ten stars removed one every third frame, each with its
/// explosion, fireworks from the fifth star on (head rising for a second, then the burst),
/// all over the background effect. One iteration plays the 150 frames of the whole
/// removal; items are frames.
void BM_GameWorstCaseFrames(benchmark::State& state) {
    if (!ensureContext()) return state.SkipWithError("no GL context");
    VXFileUtils::setResourceRoot(GLINTOR_RESOURCE_DIR);
    constexpr int kFrames = 150;
    for (auto _ : state) {
        VXAutoreleasePool pool;
        Ref<VXNode> layer = VXNode::node();
        layer->addChild(VXParticleSystemQuad::particleWithFile("backgroundEffect.plist"));
        std::vector<std::pair<int, VXParticleSystemQuad*>> heads;  // head and the frame it bursts
        for (int frame = 0; frame < kFrames; ++frame) {
            if (frame % 3 == 0 && frame / 3 < 10) {
                const int star = frame / 3 + 1;
                VXParticleSystemQuad* explosion = VXParticleSystemQuad::particleWithFile("destoryEffect.plist");
                explosion->setAutoRemoveOnFinish(true);
                explosion->setPosition(CGPointMake(32.0 * star, 100));
                layer->addChild(explosion);
                if (star >= 5) {
                    VXParticleSystemQuad* head = VXParticleSystemQuad::particleWithFile("fireworkHead.plist");
                    head->setPosition(CGPointMake(32.0 * star, 100));
                    layer->addChild(head);
                    heads.emplace_back(frame + 60, head);
                }
            }
            for (auto& [burstFrame, head] : heads) {
                if (head && frame == burstFrame) {
                    VXParticleSystemQuad* burst = VXParticleSystemQuad::particleWithFile("fireworkEffect.plist");
                    burst->setAutoRemoveOnFinish(true);
                    burst->setPosition(head->position());
                    layer->addChild(burst);
                    layer->removeChild(head, true);
                    head = nullptr;
                } else if (head) {
                    head->setPosition(CGPointMake(head->position().x, head->position().y + 4));
                }
            }
            // The layer's children may remove themselves while stepping: step a snapshot.
            Ref<VXArray> stepping = layer->children()->copy();
            for (VXObject* child : *stepping) static_cast<VXParticleSystem*>(child)->update(kFrame);
            layer->visit();
        }
        layer->removeAllChildrenWithCleanup(true);
    }
    glFinish();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    endDirector();
}

BENCHMARK(BM_GameWorstCaseFrames)->Unit(benchmark::kMillisecond);

/// One explosion made from the game's particle list, as every removed star makes one: the
/// list is parsed once, so this is the system's own allocation and texture lookup.
/// Last run: 248 µs CPU (Release, 8 × 2.6 GHz shared, llvmpipe), making its buffers included.
void BM_ParticleSystemFromFile(benchmark::State& state) {
    if (!ensureContext()) return state.SkipWithError("no GL context");
    VXFileUtils::setResourceRoot(GLINTOR_RESOURCE_DIR);
    for (auto _ : state) {
        VXAutoreleasePool pool;
        benchmark::DoNotOptimize(VXParticleSystemQuad::particleWithFile("destoryEffect.plist"));
    }
    endDirector();
}
BENCHMARK(BM_ParticleSystemFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
