// AudioFileReader on libsndfile: it reads wav (also RIFX and other containers) with its
// stored bytes untouched through sf_read_raw, and decodes mp3, ogg, flac… to int16.

// STD
#include <memory>

// libsndfile
#include <sndfile.h>

// Platform
#include "platform/AudioFileReader.h"

namespace platform {
namespace {

// Deleter for the unique_ptr below, so destroying the reader closes the libsndfile handle.
struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

class SndfileAudioFileReader final : public AudioFileReader {
public:
    SndfileAudioFileReader(SNDFILE* file, const SF_INFO& info) : _file(file), _info(info) {}

    // The libsndfile subformat gives the stored bits per channel. Float, compressed and other
    // subformats give 0, which marks the file as not linear PCM and leaves byteCount uncomputed.
    // Byte order is big when the file states it, or, when libsndfile reports the file's default
    // order, when the container is AIFF. Example: 1000 frames, 2 channels, 16 bits give 1000 * 2 *
    // 2 = 4000 bytes.
    StoredFormat storedFormat() const override {
        StoredFormat format;
        format.sampleRate = _info.samplerate;
        format.channels = _info.channels;
        switch (_info.format & SF_FORMAT_SUBMASK) {
            case SF_FORMAT_PCM_U8:
            case SF_FORMAT_PCM_S8: format.bitsPerChannel = 8; break;
            case SF_FORMAT_PCM_16: format.bitsPerChannel = 16; break;
            case SF_FORMAT_PCM_24: format.bitsPerChannel = 24; break;
            case SF_FORMAT_PCM_32: format.bitsPerChannel = 32; break;
            default: format.bitsPerChannel = 0; break;
        }
        format.linearPcm = format.bitsPerChannel != 0;
        const int container = _info.format & SF_FORMAT_TYPEMASK;
        const int endian = _info.format & SF_FORMAT_ENDMASK;
        format.bigEndian = endian == SF_ENDIAN_BIG || (endian == SF_ENDIAN_FILE && container == SF_FORMAT_AIFF);
        if (format.linearPcm) {
            format.byteCount = uint64_t(_info.frames) * uint64_t(_info.channels) * uint64_t(format.bitsPerChannel / 8);
        }
        return format;
    }

    // Rewinds to the first frame first, so the bytes do not depend on earlier readFrames16 or seek
    // calls. A failed seek or a failed read answers 0 bytes.
    uint64_t readStoredBytes(void* into, uint64_t size) override {
        if (sf_seek(_file.get(), 0, SEEK_SET) < 0) return 0;
        const sf_count_t read = sf_read_raw(_file.get(), into, sf_count_t(size));
        return read < 0 ? 0 : uint64_t(read);
    }

    double sampleRate() const override { return _info.samplerate; }
    int channels() const override { return _info.channels; }
    int64_t lengthInFrames() const override { return _info.frames; }

    int64_t readFrames16(int16_t* into, int64_t frames) override {
        return sf_readf_short(_file.get(), into, frames);
    }

    // True only when libsndfile lands on exactly the requested frame.
    bool seek(int64_t frame) override { return sf_seek(_file.get(), frame, SEEK_SET) == frame; }

private:
    std::unique_ptr<SNDFILE, SndfileCloser> _file;
    SF_INFO _info;
};

}  // namespace

// Answers nullptr when libsndfile cannot open the file, or reports no channels, no rate or a
// negative length. In that last case the handle is closed here, because no reader owns it yet.
std::unique_ptr<AudioFileReader> AudioFileReader::open(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return nullptr;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        return nullptr;
    }
    return std::make_unique<SndfileAudioFileReader>(file, info);
}

}  // namespace platform
