/*
 * Reads an AudioFileReader as a stream that replays the file: _run counts finished passes, _frame
 * is the position in the current pass, and a negative _loops means the passes never stop.
 */
#include "platform/AudioStream.h"

// STD
#include <algorithm>

// Platform
#include "platform/AudioFileReader.h"

namespace platform {

AudioStream::AudioStream(std::unique_ptr<AudioFileReader> reader)
    : _reader(std::move(reader)), _length(std::max<int64_t>(_reader->lengthInFrames(), 0)) {}

AudioStream::~AudioStream() = default;

int AudioStream::channels() const { return _reader->channels(); }

double AudioStream::sampleRate() const { return _reader->sampleRate(); }

bool AudioStream::seek(int64_t position) {
    position = std::max<int64_t>(position, 0);
    // With _length 1000, position 2500 becomes run 2, frame 500.
    _run = _length > 0 ? position / _length : 0;
    _frame = _length > 0 ? position % _length : 0;
    // A position past the last allowed run is held at the end of that run.
    if (_loops >= 0 && _run > _loops) {
        _run = _loops;
        _frame = _length;
    }
    _ended = !_reader->seek(_frame);
    return !_ended;
}

int64_t AudioStream::read(int16_t* into, int64_t frames) {
    const int64_t channels = _reader->channels();
    int64_t done = 0;
    while (done < frames && !_ended) {
        // Each frame holds one int16 per channel, so the write point moves by done × channels
        // values.
        const int64_t got = _reader->readFrames16(into + done * channels, frames - done);
        if (got > 0) {
            done += got;
            _frame += got;
            continue;
        }
        // The end of a run, which tells its true length. A run that gave nothing from
        // its start would loop forever.
        if (_frame > 0) _length = _frame;
        // A failed rewind to frame 0 ends the stream just as a finished last run does.
        const bool another = _loops < 0 || _run < _loops;
        if (_frame == 0 || !another || !_reader->seek(0)) {
            _ended = true;
            break;
        }
        ++_run;
        _frame = 0;
    }
    return done;
}

}  // namespace platform
