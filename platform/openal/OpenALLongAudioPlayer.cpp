// LongAudioPlayer on OpenAL: the file is streamed (OpenALStream), about a second of it
// decoded ahead in a ring of buffers, and a loop's seam is decoded straight into the
// next buffer, so looping has no gap.
//
// A feeder thread refills the ring as the source finishes each buffer, plays on after
// an underrun and reports the natural end. A thread rather than the main loop's frames:
// the music goes on while the main thread is busy (a scene loading its textures), and
// decoding costs the frames nothing. The thread works in the player's context as its
// own thread-local context (ALC_EXT_thread_local_context), so whatever the main thread
// makes current, or not, during an interruption does not touch it. Everything the two
// threads share (the stream, the source's queue, the flags below the mutex) is guarded
// by that mutex; OpenAL's calls are themselves thread-safe.
//
// The audio manager takes the OpenAL context away during an interruption, and may
// not bring it back when the interruption ends without the should-resume option: the
// player pauses and plays again in its own context, restoring whichever was current.

// STD
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// OpenAL
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

// Platform
#include "platform/AudioFileReader.h"
#include "platform/AudioSession.h"
#include "platform/AudioStream.h"
#include "platform/LongAudioPlayer.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/openal/OpenALStream.h"

namespace platform {
namespace {

// Well inside one buffer's length, so a refill comes long before the ring runs dry.
constexpr std::chrono::milliseconds kRefillInterval(20);

class OpenALLongAudioPlayer final : public LongAudioPlayer {
public:
    OpenALLongAudioPlayer(ALCcontext* context, std::unique_ptr<OpenALStream> stream,
                          PFNALCSETTHREADCONTEXTPROC setThreadContext)
        : _context(context),
          _setThreadContext(setThreadContext),
          _stream(std::move(stream)),
          _finished(std::make_shared<Task>()) {
        _feeder = std::thread([this] { feed(); });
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
        _feeder.join();
        // Its owner may go away during an interruption, with no context current.
        inOwnContext([this] { _stream.reset(); });
    }

    bool play() override {
        std::lock_guard lock(_mutex);
        // Played to its end but not yet reported: it starts again, as a stopped player does.
        if (!_fresh && !_stream->refill()) rewindTo(0);
        if (_fresh || _queuedLoops != _loops) {
            // A new loop count starts over from the place being heard.
            const int64_t position = _fresh ? _pendingPosition : positionInRun();
            _stream->stream().setNumberOfLoops(_loops);
            _stream->stream().seek(position);
            _stream->restart();
            _queuedLoops = _loops;
            _fresh = false;
        }
        if (!_stream->play()) return false;
        _playing = true;
        _wake.notify_all();
        return true;
    }

    void pause() override {
        std::lock_guard lock(_mutex);
        _playing = false;
        _stream->pause();
    }

    void stop() override {
        std::lock_guard lock(_mutex);
        _stream->stop();
        rewindTo(0);
    }

    bool isPlaying() const override {
        std::lock_guard lock(_mutex);
        return _playing;
    }

    double currentTime() const override {
        std::lock_guard lock(_mutex);
        return double(_fresh ? _pendingPosition : positionInRun()) / _stream->stream().sampleRate();
    }

    void setCurrentTime(double seconds) override {
        std::lock_guard lock(_mutex);
        const AudioStream& stream = _stream->stream();
        const int64_t length = stream.lengthInFrames();
        // NaN fails the comparison and starts at the beginning.
        const double frames = seconds * stream.sampleRate();
        const int64_t frame = frames > 0 ? int64_t(std::min(frames, double(length))) : 0;
        if (_fresh) {
            _pendingPosition = frame;
            return;
        }
        // The jump stays in the run being heard, so the loops left are kept.
        const int64_t run = length > 0 ? _stream->playedPosition() / length : 0;
        _stream->stream().seek(run * length + frame);
        _stream->restart();
        if (_playing) _stream->play();
    }

    double duration() const override {
        std::lock_guard lock(_mutex);
        return double(_stream->stream().lengthInFrames()) / _stream->stream().sampleRate();
    }

    void setNumberOfLoops(int loops) override { _loops = loops; }
    int numberOfLoops() const override { return _loops; }

    void setVolume(float volume) override {
        _volume = volume;
        alSourcef(_stream->source(), AL_GAIN, volume);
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

    // With _mutex held: the place being heard within its run.
    int64_t positionInRun() const {
        const int64_t length = _stream->stream().lengthInFrames();
        return length > 0 ? _stream->playedPosition() % length : 0;
    }

    // With _mutex held: not playing, and the next play fills the ring from frame.
    void rewindTo(int64_t frame) {
        _playing = false;
        _fresh = true;
        _pendingPosition = frame;
    }

    void feed() {
        _setThreadContext(_context);
        std::unique_lock lock(_mutex);
        while (!_quit) {
            // Asleep while not playing: play() and the destructor wake it.
            if (_playing) _wake.wait_for(lock, kRefillInterval);
            else _wake.wait(lock);
            if (_quit || !_playing || _stream->refill()) continue;
            rewindTo(0);
            // The copy keeps the handler alive if the player goes away before it runs.
            std::shared_ptr<Task> finished = _finished;
            lock.unlock();
            RunLoop::main().post([finished] { if (*finished) (*finished)(); });
            lock.lock();
        }
        lock.unlock();
        _setThreadContext(nullptr);
    }

    ALCcontext* _context;   // the one the source was made in; it outlives the player
    PFNALCSETTHREADCONTEXTPROC _setThreadContext;
    int _loops = 0;         // owner's thread only, as are the three below
    float _volume = 1.0f;
    Task _endInterruption;
    bool _interrupted = false;   // paused by an interruption that has not ended yet

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::unique_ptr<OpenALStream> _stream;
    int _queuedLoops = 0;          // the loop count the stream was started with
    bool _fresh = true;            // the ring must be filled from _pendingPosition before playing
    int64_t _pendingPosition = 0;  // frame of the first run
    bool _playing = false;
    bool _quit = false;
    std::shared_ptr<Task> _finished;
    std::thread _feeder;
};

}  // namespace

std::unique_ptr<LongAudioPlayer> LongAudioPlayer::create(const std::string& path) {
    // Without a context sound is off, and whoever owns the device has said so once.
    ALCcontext* context = alcGetCurrentContext();
    if (!context) return nullptr;
    const auto setThreadContext =
        reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") || !setThreadContext) {
        logLine("LongAudioPlayer: OpenAL cannot stream '%s' without thread-local contexts", path.c_str());
        return nullptr;
    }
    std::unique_ptr<AudioFileReader> reader = AudioFileReader::open(path);
    if (!reader || reader->channels() > 2) {
        logLine("LongAudioPlayer: cannot read '%s'", path.c_str());
        return nullptr;
    }
    if (reader->lengthInFrames() <= 0) {
        logLine("LongAudioPlayer: no audio in '%s'", path.c_str());
        return nullptr;
    }
    std::unique_ptr<OpenALStream> stream = OpenALStream::create(std::make_unique<AudioStream>(std::move(reader)));
    if (!stream) {
        logLine("LongAudioPlayer: OpenAL refused '%s'", path.c_str());
        return nullptr;
    }
    // Music is not positioned: it follows the listener.
    alSourcei(stream->source(), AL_SOURCE_RELATIVE, AL_TRUE);
    return std::make_unique<OpenALLongAudioPlayer>(context, std::move(stream), setThreadContext);
}

}  // namespace platform
