#pragma once
// One OpenAL source of the sound engine held for the caller's own control: the engine's
// round robin skips it until this object is released. Made by
// SVSoundEngine::soundSourceForSound.

// Sonavel
#include "audio/SVAudioTypes.h"
#include "audio/SVSoundEngine.h"
#include "engine/base/VXObject.h"

class SVSoundSource : public VXObject, public SVAudioTransportProtocol, public SVAudioInterruptProtocol {
    VX_CLASS(SVSoundSource)

public:
    /// sourceId: the OpenAL name; sourceIndex: the engine's slot. The engine is retained:
    /// releasing a held source unlocks its slot, so the engine must still be there.
    bool init(uint32_t sourceId, int sourceIndex, SVSoundEngine* soundEngine);

    // Implements SVAudioTransportProtocol. play answers false while disabled.
    bool play() override;
    bool pause() override;
    bool stop() override;
    bool rewind() override;
    bool isPlaying() const;

    float pitch() const;
    void setPitch(float pitch);
    /// −1 left … 1 right, as the source's x position.
    float pan() const;
    void setPan(float pan);
    /// While muted only the kept gain is read and written.
    float gain() const;
    void setGain(float gain);
    bool looping() const;
    void setLooping(bool looping);

    int soundId() const { return _soundId; }
    /// Attaches another buffer of the engine.
    void setSoundId(int soundId);
    float durationInSeconds() const;
    int lastError() const { return lastError_; }
    uint32_t sourceId() const { return _sourceId; }
    int sourceIndex() const { return _sourceIndex; }

    // Implements SVAudioInterruptProtocol.
    bool isMute() const override { return mute_; }
    void setMute(bool mute) override;
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

protected:
    SVSoundSource() = default;
    ~SVSoundSource() override;

private:
    friend class SVSoundEngine;

    /// Records the OpenAL error of the last call; mutable so getters can record too.
    int _recordError() const;

    mutable int lastError_ = 0;
    uint32_t _sourceId = 0;
    int _sourceIndex = -1;
    Ref<SVSoundEngine> _engine;
    int _soundId = -1;
    float _preMuteGain = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
};
