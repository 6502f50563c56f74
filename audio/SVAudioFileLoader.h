#pragma once
// Turns an audio file into a block of PCM bytes OpenAL takes as it is.
// ".wav" (any case) and extension-less files must already be little-endian linear PCM
// of 8 or 16 bits and one or two channels; anything else is decoded to 16-bit PCM.
//
// Each answers a block the caller owns (nullptr, and one log line saying why, on any
// failure) and writes the size in
// bytes, the OpenAL format (0x1100 mono 8, 0x1101 mono 16, 0x1102 stereo 8,
// 0x1103 stereo 16) and the frequency in Hz only on success.

// STD
#include <cstdint>
#include <memory>
#include <string>

struct SVAudioData {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    int32_t format = 0;
    int32_t frequency = 0;
    explicit operator bool() const { return bytes != nullptr; }
};

/// Chooses the reader by the path's extension.
SVAudioData SVLoadAudioFileData(const std::string& path);
/// The stored linear-PCM bytes of a wav (or extension-less) file.
SVAudioData SVLoadPcmAudioFile(const std::string& path);
/// Any readable audio file decoded to 16-bit PCM at its own rate.
SVAudioData SVLoadConvertedAudioFile(const std::string& path);
