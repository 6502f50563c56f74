#pragma once
// A sound file read piece by piece as one run or a counted (or endless) series of runs,
// for players that stream: a read that reaches the end of a run goes on from the first
// frame of the next while loops remain, so the seam falls inside one read with nothing
// between the runs.
//
// Positions count frames from the start of the first run: run × length + frame.
// Not thread-safe: its owner serialises the calls.

// STD
#include <cstdint>
#include <memory>

namespace platform {

class AudioFileReader;

class AudioStream {
public:
    /// Reads from reader, which must not be null.
    explicit AudioStream(std::unique_ptr<AudioFileReader> reader);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int channels() const;
    double sampleRate() const;
    /// Frames in one run: the file's own count until a run has been read to its end, then
    /// the count that was read (a file may announce a length it does not hold).
    int64_t lengthInFrames() const { return _length; }

    /// Extra runs after the first: 0 plays once, −1 forever. Takes effect at the next seam.
    void setNumberOfLoops(int loops) { _loops = loops; }
    int numberOfLoops() const { return _loops; }

    /// Goes to position (clamped to the runs there are) and reads on from there; false when
    /// the file cannot seek, which leaves the stream at its end.
    bool seek(int64_t position);
    /// Frames from the start of the first run to the next frame read.
    int64_t position() const { return _run * _length + _frame; }

    /// Decodes up to frames frames (channels() int16 values each) into into; fewer only
    /// when the last run ends. Answers the frames decoded, 0 at the end.
    int64_t read(int16_t* into, int64_t frames);
    /// The last run has been read to its end (or the file stopped decoding).
    bool atEnd() const { return _ended; }

private:
    std::unique_ptr<AudioFileReader> _reader;
    int64_t _length;      // frames of one run
    int _loops = 0;
    int64_t _run = 0;     // runs read to their end since the start of the first
    int64_t _frame = 0;   // next frame of the file
    bool _ended = false;
};

}  // namespace platform
