// Streaming music: the work of one refill of the long-audio player's ring, which its
// feeder thread does every quarter second while music plays. BM_MusicStreamDecode
// decodes a quarter second of "song1.mp3" (looping, so seams are crossed as in play);
// BM_MusicStreamRefill refills the whole ring of an OpenAL stream whose source has run
// dry (unqueue, decode, upload, queue, play again), reported per buffer. No allocation.
// Run with ALSOFT_DRIVERS=null.
//
// Last figures (Release, 8-core Xeon VM shared with other builds; 44.1 kHz mono mp3):
//   BM_MusicStreamDecode   74 us wall, 66 us CPU per quarter second decoded
//   BM_MusicStreamRefill  309 us wall, 256 us CPU per ring of four: about 77 us per buffer

// STD
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// OpenAL
#include <AL/al.h>
#include <AL/alc.h>

// Platform
#include "platform/AudioFileReader.h"
#include "platform/AudioStream.h"
#include "platform/openal/OpenALStream.h"

namespace {

std::unique_ptr<platform::AudioStream> openSong() {
    std::unique_ptr<platform::AudioFileReader> reader =
        platform::AudioFileReader::open(std::string(GLINTOR_RESOURCE_DIR) + "/song1.mp3");
    if (!reader) return nullptr;
    auto stream = std::make_unique<platform::AudioStream>(std::move(reader));
    stream->setNumberOfLoops(-1);
    return stream;
}

void BM_MusicStreamDecode(benchmark::State& state) {
    std::unique_ptr<platform::AudioStream> stream = openSong();
    if (!stream) {
        state.SkipWithError("no song1.mp3");
        return;
    }
    const auto frames = int64_t(stream->sampleRate() * platform::OpenALStream::kBufferSeconds);
    std::vector<int16_t> pcm(size_t(frames) * size_t(stream->channels()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(stream->read(pcm.data(), frames));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MusicStreamDecode)->Unit(benchmark::kMicrosecond);

/// The default device with a current context, closed at the end of the benchmark.
class CurrentContext {
public:
    CurrentContext() : _device(alcOpenDevice(nullptr)), _context(_device ? alcCreateContext(_device, nullptr) : nullptr) {
        if (_context) alcMakeContextCurrent(_context);
    }
    ~CurrentContext() {
        alcMakeContextCurrent(nullptr);
        if (_context) alcDestroyContext(_context);
        if (_device) alcCloseDevice(_device);
    }
    bool isOpen() const { return _context != nullptr; }

private:
    ALCdevice* _device;
    ALCcontext* _context;
};

void BM_MusicStreamRefill(benchmark::State& state) {
    CurrentContext al;
    std::unique_ptr<platform::AudioStream> song = openSong();
    std::unique_ptr<platform::OpenALStream> stream =
        al.isOpen() && song ? platform::OpenALStream::create(std::move(song)) : nullptr;
    if (!stream) {
        state.SkipWithError("no OpenAL device or no song1.mp3");
        return;
    }
    stream->restart();
    stream->play();
    for (auto _ : state) {
        state.PauseTiming();
        // A stopped source counts its whole queue as played: every buffer is refilled.
        alSourceStop(stream->source());
        state.ResumeTiming();
        benchmark::DoNotOptimize(stream->refill());
    }
    state.SetItemsProcessed(state.iterations() * platform::OpenALStream::kBufferCount);
    state.SetLabel("items = buffers refilled");
}
BENCHMARK(BM_MusicStreamRefill)->Unit(benchmark::kMicrosecond);

}  // namespace
