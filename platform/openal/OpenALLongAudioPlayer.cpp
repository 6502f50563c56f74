// LongAudioPlayer on OpenAL: one source and one buffer holding the whole decoded file.
// Endless looping is the source's own looping; a finite count queues the buffer
// loops + 1 times, so the end comes without any timer of ours. A watcher thread polls
// the source state while playing to report the natural end.
//
// The audio manager takes the OpenAL context away during an interruption, and may
// not bring it back when the interruption ends without the should-resume option: the
// player pauses and plays again in its own context, restoring whichever was current.

// STD
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// OpenAL
#include <AL/al.h>
#include <AL/alc.h>

// Platform
#include "platform/AudioFileReader.h"
#include "platform/AudioSession.h"
#include "platform/LongAudioPlayer.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

namespace platform {
namespace {

class OpenALLongAudioPlayer final : public LongAudioPlayer {
public:
    OpenALLongAudioPlayer(ALCcontext* context, ALuint source, ALuint buffer, double duration)
        : _context(context), _source(source), _buffer(buffer), _duration(duration), _finished(std::make_shared<Task>()) {
        _watcher = std::thread([this] { watch(); });
        NotificationCenter::defaultCenter().addObserver(this, AudioSession::InterruptionNotification, nullptr,
                                                        [this](const Notification& n) { interruption(n); });
    }

    ~OpenALLongAudioPlayer() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        {
            std::lock_guard lock(_mutex);
            _quit = true;
        }
        _wake.notify_all();
        _watcher.join();
        // Its owner may go away during an interruption, with no context current.
        inOwnContext([this] {
            alSourceStop(_source);
            alSourcei(_source, AL_BUFFER, 0);
            alDeleteSources(1, &_source);
            alDeleteBuffers(1, &_buffer);
        });
    }

    bool play() override {
        ALint state = AL_INITIAL;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        const bool started = state == AL_PAUSED || state == AL_PLAYING;
        if (started && _queuedLoops != _loops) _pendingOffset = currentTime();   // keep the place, change the loops
        if (!started || _queuedLoops != _loops) queueForLoops();
        alGetError();
        alSourcePlay(_source);
        if (alGetError() != AL_NO_ERROR) return false;
        {
            std::lock_guard lock(_mutex);
            _watching = true;
        }
        _wake.notify_all();
        return true;
    }

    void pause() override {
        stopWatching();
        alSourcePause(_source);
    }

    void stop() override {
        stopWatching();
        alSourceStop(_source);
        _pendingOffset = 0;
    }

    bool isPlaying() const override {
        ALint state = AL_STOPPED;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    double currentTime() const override {
        ALfloat seconds = 0;
        alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
        return _duration > 0 ? std::fmod(double(seconds), _duration) : 0;
    }

    void setCurrentTime(double seconds) override {
        ALint state = AL_INITIAL;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) alSourcef(_source, AL_SEC_OFFSET, ALfloat(seconds));
        else _pendingOffset = seconds;
    }

    double duration() const override { return _duration; }
    void setNumberOfLoops(int loops) override { _loops = loops; }
    int numberOfLoops() const override { return _loops; }

    void setVolume(float volume) override {
        _volume = volume;
        alSourcef(_source, AL_GAIN, volume);
    }
    float volume() const override { return _volume; }

    void setFinishedHandler(Task handler) override {
        std::lock_guard lock(_mutex);
        *_finished = std::move(handler);
    }

    void setEndInterruptionHandler(Task handler) override { _endInterruption = std::move(handler); }

private:
    void interruption(const Notification& notification) {
        if (AudioSession::userInfoNumber(notification.userInfo, AudioSession::InterruptionTypeKey) ==
            AudioSession::InterruptionBegan) {
            inOwnContext([this] {
                if (!isPlaying()) return;
                pause();
                _interrupted = true;
            });
        } else if (_interrupted) {
            _interrupted = false;
            if (_endInterruption) inOwnContext(_endInterruption);
        }
    }

    /// Runs work with this player's context current, then makes the previous one current again.
    void inOwnContext(const Task& work) {
        ALCcontext* previous = alcGetCurrentContext();
        if (previous != _context) alcMakeContextCurrent(_context);
        work();
        if (previous != _context) alcMakeContextCurrent(previous);
    }

    // A stopped source is rebuilt from the start: the whole buffer once, or loops + 1 times.
    void queueForLoops() {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        if (_loops < 0) {
            alSourcei(_source, AL_BUFFER, ALint(_buffer));
            alSourcei(_source, AL_LOOPING, AL_TRUE);
        } else {
            alSourcei(_source, AL_LOOPING, AL_FALSE);
            const std::vector<ALuint> queue(size_t(_loops) + 1, _buffer);
            alSourceQueueBuffers(_source, ALsizei(queue.size()), queue.data());
        }
        if (_pendingOffset > 0) alSourcef(_source, AL_SEC_OFFSET, ALfloat(_pendingOffset));
        _pendingOffset = 0;
        _queuedLoops = _loops;
    }

    void stopWatching() {
        std::lock_guard lock(_mutex);
        _watching = false;
    }

    void watch() {
        std::unique_lock lock(_mutex);
        while (!_quit) {
            _wake.wait_for(lock, std::chrono::milliseconds(20));
            if (_quit || !_watching) continue;
            // Without a current context (an interruption) nothing can be read: keep waiting.
            // The error state is shared with the main thread, so it is not read here.
            if (!alcGetCurrentContext()) continue;
            ALint state = AL_PLAYING;
            alGetSourcei(_source, AL_SOURCE_STATE, &state);
            if (state != AL_STOPPED) continue;
            _watching = false;
            // The copy keeps the handler alive if the player goes away before it runs.
            std::shared_ptr<Task> finished = _finished;
            lock.unlock();
            RunLoop::main().post([finished] { if (*finished) (*finished)(); });
            lock.lock();
        }
    }

    ALCcontext* _context;   // the one the source was made in; it outlives the player
    ALuint _source;
    ALuint _buffer;
    double _duration;
    int _loops = 0;
    int _queuedLoops = 0;   // the loop count the source's queue was built for
    float _volume = 1.0f;
    double _pendingOffset = 0;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _watching = false;
    bool _quit = false;
    std::shared_ptr<Task> _finished;
    Task _endInterruption;
    bool _interrupted = false;   // paused by an interruption that has not ended yet
    std::thread _watcher;
};

std::vector<int16_t> decodeWhole(AudioFileReader& reader) {
    const int channels = reader.channels();
    std::vector<int16_t> samples;
    samples.reserve(size_t(std::max<int64_t>(reader.lengthInFrames(), 0)) * size_t(channels));
    constexpr int64_t chunkFrames = 8192;
    std::vector<int16_t> chunk(size_t(chunkFrames) * size_t(channels));
    for (;;) {
        const int64_t frames = reader.readFrames16(chunk.data(), chunkFrames);
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * channels);
    }
    return samples;
}

}  // namespace

std::unique_ptr<LongAudioPlayer> LongAudioPlayer::create(const std::string& path) {
    // Without a context sound is off, and whoever owns the device has said so once.
    ALCcontext* context = alcGetCurrentContext();
    if (!context) return nullptr;
    std::unique_ptr<AudioFileReader> reader = AudioFileReader::open(path);
    if (!reader || reader->channels() > 2) {
        logLine("LongAudioPlayer: cannot read '%s'", path.c_str());
        return nullptr;
    }
    const std::vector<int16_t> samples = decodeWhole(*reader);
    if (samples.empty()) {
        logLine("LongAudioPlayer: no audio in '%s'", path.c_str());
        return nullptr;
    }
    const ALenum format = reader->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const int rate = int(reader->sampleRate());
    alGetError();
    ALuint buffer = 0;
    ALuint source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, samples.data(), ALsizei(samples.size() * sizeof(int16_t)), rate);
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        logLine("LongAudioPlayer: OpenAL refused '%s'", path.c_str());
        if (source) alDeleteSources(1, &source);
        if (buffer) alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    // Music is not positioned: it follows the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    const double duration = double(samples.size()) / reader->channels() / rate;
    return std::make_unique<OpenALLongAudioPlayer>(context, source, buffer, duration);
}

}  // namespace platform
