#pragma once
// The one entry point the game uses for sound: background music by file name, effects
// by file name (loaded on first play), volumes, mute and enable. A thin singleton over
// the audio manager (music, session), its sound engine (effects) and a buffer manager
// (file name → buffer id). Main thread, except sharedEngine.

// STD
#include <string>

// Sonavel
#include "audio/SVAudioTypes.h"
#include "engine/base/VXObject.h"

class SVSoundSource;

class SimpleAudio : public VXObject, public SVAudioInterruptProtocol {
    VX_CLASS(SimpleAudio)

public:
    /// The singleton; the first call starts the audio manager, or waits for a start in the
    /// background to end. Any thread; locks on the class.
    static SimpleAudio* sharedEngine();
    /// Starts the audio manager (it opens the sound device) on a worker thread, so that the
    /// first sharedEngine() finds it ready; nothing when it is started or starting. Any thread.
    static void startInBackground();
    /// Ends the audio manager and releases the singleton.
    static void end();

    bool init();

    void preloadBackgroundMusic(const std::string& filePath);
    /// Plays looping.
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;

    /// Loads the file on first use (synchronously) and plays it once; answers the OpenAL
    /// source name, SV_PLAY_REFUSED (also when the file cannot be loaded) or SV_NO_FREE_SOURCE.
    uint32_t playEffect(const std::string& filePath);
    uint32_t playEffect(const std::string& filePath, float pitch, float pan, float gain);
    void stopEffect(uint32_t soundId);
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    /// A held source playing the file's buffer, or nullptr; autoreleased.
    SVSoundSource* soundSourceForFile(const std::string& filePath);

    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    float effectsVolume() const;
    void setEffectsVolume(float volume);

    // Implements SVAudioInterruptProtocol.
    bool isMute() const override { return mute_; }
    void setMute(bool mute) override;
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

protected:
    SimpleAudio() = default;
    ~SimpleAudio() override;

private:
    bool mute_ = false;
    bool enabled_ = true;
};
