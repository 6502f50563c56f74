#pragma once
// What the whole audio engine shares: the answers that stand where an OpenAL source
// name is expected, the notification names it posts, and its two protocols.

// STD
#include <cstdint>

/// playSound/playEffect answer this when the play is refused (disabled engine, sound not loaded…).
constexpr uint32_t SV_PLAY_REFUSED = 0x0FEEDBAB;
/// playSound/playEffect answer this when the source group has no source to give.
constexpr uint32_t SV_NO_FREE_SOURCE = 0x0FEEDFAC;

/// Posted (no object) when a play failed because no OpenAL context was current.
constexpr const char* kSVN_BadAlContext = "kSVN_BadAlContext";
/// Posted (no object) on the loader's thread when an asynchronous buffer load has finished.
constexpr const char* kSVN_AsynchLoadComplete = "kSVN_AsynchLoadComplete";
/// Posted (no object) when the audio manager singleton has been created.
constexpr const char* kSVN_AudioManagerInitialised = "kSVN_AudioManagerInitialised";

/// Objects whose sound can be muted and switched off; setters act only on a change.
class SVAudioInterruptProtocol {
public:
    virtual ~SVAudioInterruptProtocol() = default;
    virtual bool isMute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

/// Objects that play one sound under the caller's control; each answers success.
class SVAudioTransportProtocol {
public:
    virtual ~SVAudioTransportProtocol() = default;
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool rewind() = 0;
};
