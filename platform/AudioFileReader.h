#pragma once
// Reads sound files for OpenAL, in the two ways the audio engine needs them
// (backend: libsndfile, platform/sndfile/):
//  - stored: the file's own sample bytes and their description, undecoded, so the
//    caller can decide whether OpenAL takes them as they are;
//  - decoded: any readable file (wav, mp3, ogg, flac…) as 16-bit signed
//    interleaved PCM at the file's own rate.

// STD
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioFileReader {
public:
    /// How a file stores its samples.
    struct StoredFormat {
        double sampleRate = 0;       ///< frames per second
        int channels = 0;
        int bitsPerChannel = 0;      ///< 0 when the samples are not integers of whole bytes
        bool linearPcm = false;      ///< integer samples, stored as they sound
        bool bigEndian = false;
        uint64_t byteCount = 0;      ///< bytes of sample data
    };

    /// Opens path; nullptr when the file cannot be opened or is not audio.
    static std::unique_ptr<AudioFileReader> open(const std::string& path);
    virtual ~AudioFileReader() = default;

    virtual StoredFormat storedFormat() const = 0;
    /// Reads up to size stored sample bytes from the start of the data; answers the count read.
    virtual uint64_t readStoredBytes(void* into, uint64_t size) = 0;

    /// The file's sample rate, channel count and length in frames after decoding.
    virtual double sampleRate() const = 0;
    virtual int channels() const = 0;
    virtual int64_t lengthInFrames() const = 0;
    /// Decodes up to frames frames from the current position into into
    /// (channels() × frames int16 values); answers the frames decoded.
    virtual int64_t readFrames16(int16_t* into, int64_t frames) = 0;
    /// Moves the decoding position to frame (0 … lengthInFrames()); false when the file cannot seek there.
    virtual bool seek(int64_t frame) = 0;
};

}  // namespace platform
