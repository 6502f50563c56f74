#include "audio/SVAudioFileLoader.h"

// STD
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

// Platform
#include "platform/AudioFileReader.h"
#include "platform/Log.h"

namespace {

constexpr int32_t FormatMono8 = 0x1100;
constexpr int32_t FormatMono16 = 0x1101;
constexpr int32_t FormatStereo16 = 0x1103;
// Nothing OpenAL plays needs more; a header claiming more is not trusted with an allocation.
constexpr uint64_t MaxPcmBytes = uint64_t(1) << 30;
/// Frames decoded at a time: the buffer grows with what the file holds, not with what its header claims.
constexpr int64_t DecodeBlockFrames = 16384;
/// An MP3 without a gapless header has no stated length: libsndfile estimates it from the
/// file's size, past the last whole MPEG frame (1152 frames at most) that decodes. A claim
/// short by less than that is the estimate, and its tail is played as silence, so the sound
/// lasts as long as libsndfile says; a claim short by more is a lie and is cut.
constexpr int64_t EstimateSlackFrames = 1152;

std::unique_ptr<uint8_t[]> block(uint64_t size) {
    if (size == 0 || size > MaxPcmBytes) return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

/// Every refusal says why in one line, since the caller only learns that nothing came back.
SVAudioData refuse(const std::string& path, const std::string& reason) {
    logLine("SVAudioFileLoader: cannot load '%s': %s", path.c_str(), reason.c_str());
    return {};
}

std::string tooLarge(uint64_t bytes) {
    return std::to_string(bytes) + " bytes of PCM, limit " + std::to_string(MaxPcmBytes);
}

}  // namespace

SVAudioData SVLoadAudioFileData(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!extension.empty() && extension != "wav") return SVLoadConvertedAudioFile(path);
    return SVLoadPcmAudioFile(path);
}

SVAudioData SVLoadPcmAudioFile(const std::string& path) {
    std::unique_ptr<platform::AudioFileReader> reader = platform::AudioFileReader::open(path);
    if (!reader) return refuse(path, "not an audio file");
    const platform::AudioFileReader::StoredFormat stored = reader->storedFormat();
    if (stored.channels > 2) return refuse(path, std::to_string(stored.channels) + " channels; only mono and stereo play");
    if (!stored.linearPcm) return refuse(path, "not linear PCM");
    if (stored.bigEndian) return refuse(path, "big-endian PCM");
    if (stored.bitsPerChannel != 8 && stored.bitsPerChannel != 16)
        return refuse(path, std::to_string(stored.bitsPerChannel) + "-bit PCM; only 8 and 16 bits play");
    // The stored bytes are in the file, so a header claiming more than its size is cut to it.
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(path, error);
    const uint64_t size = error ? 0 : std::min(stored.byteCount, fileSize);
    if (size == 0) return refuse(path, "no sound in it");
    SVAudioData data;
    data.bytes = block(size);
    if (!data.bytes) return refuse(path, tooLarge(size));
    const uint64_t read = reader->readStoredBytes(data.bytes.get(), size);
    if (read == 0) return refuse(path, "no sound in it");
    data.size = uint32_t(read);
    data.format = FormatMono8 + (stored.channels > 1 ? 2 : 0) + (stored.bitsPerChannel == 16 ? 1 : 0);
    data.frequency = int32_t(stored.sampleRate);
    return data;
}

SVAudioData SVLoadConvertedAudioFile(const std::string& path) {
    std::unique_ptr<platform::AudioFileReader> reader = platform::AudioFileReader::open(path);
    if (!reader) return refuse(path, "not an audio file");
    const int channels = reader->channels();
    if (channels > 2) return refuse(path, std::to_string(channels) + " channels; only mono and stereo play");
    const int64_t claimed = reader->lengthInFrames();
    const uint64_t bytesPerFrame = uint64_t(2 * channels);
    if (claimed <= 0) return refuse(path, "no sound in it");
    if (uint64_t(claimed) > MaxPcmBytes / bytesPerFrame) return refuse(path, tooLarge(uint64_t(claimed) * bytesPerFrame));
    // The length is the header's claim: decode block by block and keep what really comes.
    std::vector<int16_t> pcm;
    int64_t frames = 0;
    while (frames < claimed) {
        const int64_t wanted = std::min(DecodeBlockFrames, claimed - frames);
        pcm.resize(size_t(frames + wanted) * size_t(channels));
        const int64_t decoded = reader->readFrames16(pcm.data() + size_t(frames) * size_t(channels), wanted);
        if (decoded < 0) return refuse(path, "cannot decode its frames");
        frames += std::min(decoded, wanted);
        if (decoded < wanted) break;
    }
    if (frames > 0 && claimed - frames < EstimateSlackFrames) {
        pcm.resize(size_t(claimed) * size_t(channels));
        std::fill(pcm.begin() + ptrdiff_t(size_t(frames) * size_t(channels)), pcm.end(), int16_t(0));
        frames = claimed;
    }
    const uint64_t size = uint64_t(frames) * bytesPerFrame;
    if (size == 0) return refuse(path, "no sound in it");
    SVAudioData data;
    data.bytes = block(size);
    if (!data.bytes) return refuse(path, tooLarge(size));
    std::memcpy(data.bytes.get(), pcm.data(), size);
    data.size = uint32_t(size);
    data.format = channels < 2 ? FormatMono16 : FormatStereo16;
    data.frequency = int32_t(reader->sampleRate());
    return data;
}
