/*
 * Plays an AudioStream through one OpenAL source and a fixed ring of buffers. create() makes the
 * source and buffers, restart() fills the ring from the stream's position, and refill() or play()
 * recycles each finished buffer with the frames that follow. Alongside the OpenAL queue, _head,
 * _queued and _starts mirror it, recording where in the stream each queued buffer began, so
 * playedPosition() can turn the source's offset back into a stream frame.
 */
#include "platform/openal/OpenALStream.h"

// STD
#include <algorithm>

namespace platform {

std::unique_ptr<OpenALStream> OpenALStream::create(std::unique_ptr<AudioStream> stream) {
    const int channels = stream->channels();
    const double rate = stream->sampleRate();
    // A NaN rate fails both comparisons inside the negation and is refused.
    if (channels < 1 || channels > 2 || !(rate >= 1 && rate <= kMaxSampleRate)) return nullptr;
    // Clears any earlier error, so the check below sees only these two calls.
    alGetError();
    Names names{};
    alGenBuffers(kBufferCount, names.buffers.data());
    alGenSources(1, &names.source);
    if (alGetError() != AL_NO_ERROR) {
        // Names starts zeroed, so only names OpenAL actually made are deleted.
        if (names.source) alDeleteSources(1, &names.source);
        if (names.buffers[0]) alDeleteBuffers(kBufferCount, names.buffers.data());
        return nullptr;
    }
    return std::make_unique<OpenALStream>(std::move(stream), names);
}

OpenALStream::OpenALStream(std::unique_ptr<AudioStream> stream, const Names& names)
    : _stream(std::move(stream)),
      _source(names.source),
      _buffers(names.buffers),
      _format(_stream->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
      _rate(ALsizei(_stream->sampleRate())),
      _bufferFrames(std::max<int64_t>(int64_t(_stream->sampleRate() * kBufferSeconds), 1)),
      _pcm(size_t(_bufferFrames) * size_t(_stream->channels())) {}

OpenALStream::~OpenALStream() {
    stop();
    alDeleteSources(1, &_source);
    alDeleteBuffers(kBufferCount, _buffers.data());
}

void OpenALStream::restart() {
    stop();
    for (ALuint buffer : _buffers) {
        if (!queueNext(buffer)) break;
    }
}

void OpenALStream::stop() {
    // Rewound rather than stopped: a stopped source counts its whole queue as played.
    alSourceRewind(_source);
    // Detaching every buffer empties the queue, matching _head and _queued reset to zero.
    alSourcei(_source, AL_BUFFER, 0);
    _head = 0;
    _queued = 0;
}

bool OpenALStream::play() {
    ALint state = AL_INITIAL;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // Playing again would start the queue over from its first buffer.
    if (state == AL_PLAYING) return true;
    // After an underrun, the finished buffers are refilled first, so playing resumes with new
    // frames.
    if (state == AL_STOPPED) recycle();
    alGetError();
    alSourcePlay(_source);
    return alGetError() == AL_NO_ERROR;
}

void OpenALStream::pause() { alSourcePause(_source); }

bool OpenALStream::refill() {
    // The state is read first: once stopped, every queued buffer counts as processed, so
    // an underrun's buffers are all refilled before the source plays on.
    ALint state = AL_PLAYING;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    recycle();
    if (state != AL_STOPPED) return true;
    if (_queued == 0) return false;
    alSourcePlay(_source);
    return true;
}

int64_t OpenALStream::playedPosition() const {
    if (_queued == 0) return _stream->position();
    // The offset counts from the first buffer still queued, played or not.
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    // For example, a first queued buffer starting at frame 22050 with offset 100 gives 22150.
    return _starts[size_t(_head)] + offset;
}

void OpenALStream::recycle() {
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && _queued > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        // The unqueued buffer was the oldest, so the ring's head moves past it.
        _head = (_head + 1) % kBufferCount;
        --_queued;
        queueNext(buffer);
    }
}

bool OpenALStream::queueNext(ALuint buffer) {
    const int64_t start = _stream->position();
    const int64_t frames = _stream->read(_pcm.data(), _bufferFrames);
    if (frames <= 0) return false;
    const auto bytes = ALsizei(frames * _stream->channels() * int64_t(sizeof(int16_t)));
    alBufferData(buffer, _format, _pcm.data(), bytes, _rate);
    alSourceQueueBuffers(_source, 1, &buffer);
    // The slot just after the last queued buffer, in ring order from _head.
    _starts[size_t((_head + _queued) % kBufferCount)] = start;
    ++_queued;
    return true;
}

}  // namespace platform
