#pragma once
// An OpenAL source that plays an AudioStream through a ring of buffers: kBufferCount
// buffers of kBufferSeconds each hold what is about to be heard, and each buffer the
// source has finished is decoded into again and queued behind the others. Memory stays
// at about a second of PCM whatever the length of the file. Nothing of ours is allocated
// after creation; OpenAL keeps a refilled buffer's storage while its size is unchanged,
// though openal-soft 1.19 allocates a small queue entry for each buffer queued.
//
// Not thread-safe: its owner serialises the calls. Every call, the destructor included,
// needs the context the stream was made in current on the calling thread.

// STD
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// OpenAL
#include <AL/al.h>

// Platform
#include "platform/AudioStream.h"

namespace platform {

class OpenALStream {
public:
    static constexpr int kBufferCount = 4;
    static constexpr double kBufferSeconds = 0.25;
    /// Above this a header's rate is not believed: a buffer's size follows from it.
    static constexpr double kMaxSampleRate = 384000;

    /// A source and its ring in the current context, the ring empty; nullptr when OpenAL
    /// refuses them or the stream is not mono or stereo at a believable rate.
    static std::unique_ptr<OpenALStream> create(std::unique_ptr<AudioStream> stream);
    ~OpenALStream();
    OpenALStream(const OpenALStream&) = delete;
    OpenALStream& operator=(const OpenALStream&) = delete;

    ALuint source() const { return _source; }
    AudioStream& stream() { return *_stream; }
    const AudioStream& stream() const { return *_stream; }

    /// Stops the source and fills the ring afresh from the stream's position.
    void restart();
    /// Stops the source and empties the ring; play() after it plays nothing until restart().
    void stop();
    /// Starts or resumes the source, first refilling what an underrun left played; false on an OpenAL error.
    bool play();
    void pause();
    /// Call while playing, at least once per buffer's length: refills the buffers the source
    /// has finished and plays on after an underrun. false once everything has been heard
    /// (the source stopped at the stream's end).
    bool refill();
    /// Frames from the start of the first run to what is being heard.
    int64_t playedPosition() const;

private:
    struct Names {   // made by create() only
        ALuint source;
        std::array<ALuint, kBufferCount> buffers;
    };

public:
    OpenALStream(std::unique_ptr<AudioStream> stream, const Names& names);

private:

    /// Unqueues the buffers the source has finished and queues each again with what follows.
    void recycle();
    /// Decodes the stream's next frames into buffer and queues it; false at the stream's end.
    bool queueNext(ALuint buffer);

    std::unique_ptr<AudioStream> _stream;
    ALuint _source;
    std::array<ALuint, kBufferCount> _buffers;
    // Stream position of each queued buffer's first frame, in queue order from _head.
    std::array<int64_t, kBufferCount> _starts{};
    int _head = 0;
    int _queued = 0;
    ALenum _format;
    ALsizei _rate;
    int64_t _bufferFrames;
    std::vector<int16_t> _pcm;   // one buffer's frames, decoded before they go to OpenAL
};

}  // namespace platform
