#pragma once
// The audio engine's singleton: picks the audio-session category from a mode, owns the
// sound engine and two long-audio channels (0 is the background music), forwards mute
// and enable, and keeps sound working across session interruptions and a lost OpenAL
// context.
//
// Modes: 0 Ambient (no music), 1 SoloAmbient, 2 (default, and any unknown value)
// Ambient without music when another application plays audio, else SoloAmbient,
// 3 Playback, 4 PlayAndRecord.

// STD
#include <functional>
#include <string>
#include <vector>

// Sonavel
#include "audio/SVLongAudioSource.h"
#include "audio/SVSoundEngine.h"
#include "engine/base/VXSelector.h"

namespace platform { struct Notification; }

class SVAudioManager : public VXObject, public SVLongAudioSourceDelegate, public SVAudioInterruptProtocol {
    VX_CLASS(SVAudioManager)

public:
    enum class ManagerState { None = 0, Initialising = 1, Initialised = 2 };
    enum class ResignBehavior { Nothing = 0, StopAndResume = 1, Stop = 2 };
    static constexpr int ModeDefault = 2;
    static constexpr int BackgroundMusicChannel = 0;
    /// Activation retries after an interruption, each after RetryDelay seconds.
    static constexpr int ActivationRetries = 10;
    static constexpr double RetryDelay = 0.5;

    /// The singleton, created on first call (with the configured mode, else 2); posts
    /// kSVN_AudioManagerInitialised. Any thread; locks on the class.
    static SVAudioManager* sharedManager();
    static ManagerState sharedManagerState();
    /// Creates the singleton on a worker thread; acts only in state None.
    static void initAsynchronously(int mode);
    /// The same with the configured mode (else 2), which it leaves as it is.
    static void initAsynchronously();
    /// The mode of the next creation, and of every later one until configured again.
    static void configure(int mode);
    /// Releases the singleton, after waiting for an asynchronous start still running.
    static void end();
    /// How the reactivation retries wait (default: sleep the calling thread); tests
    /// inject a recorder. Empty restores the default.
    static void setRetrySleeper(std::function<void(double seconds)> sleeper);

    bool init(int mode);

    void setMode(int mode);
    int mode() const { return _mode; }
    const std::string& audioSessionCategory() const { return _audioSessionCategory; }
    /// A spare flag, never set: always false (whether other audio played at creation is
    /// asked of the session by setMode).
    bool audioWasPlayingAtStartup() const { return _audioWasPlayingAtStartup; }
    SVSoundEngine* soundEngine() const { return soundEngine_; }
    SVLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    /// Channel 0 or 1; nullptr otherwise.
    SVLongAudioSource* audioSourceForChannel(int channel) const;
    SVLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    void preloadBackgroundMusic(const std::string& filePath);
    /// Loads into channel 0 and plays when the mode allows music and not muted.
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }
    /// listener is not retained; selector is performed on it when channel 0 finishes.
    void setBackgroundMusicCompletionListener(VXObject* listener, VXSelector<> selector);

    bool isDeviceMuted() const;
    bool isOtherAudioPlaying() const;
    bool audioSessionSetActive(bool active);
    bool audioSessionSetCategory(const std::string& category);
    bool audioSessionActive() const { return _audioSessionActive; }
    bool interrupted() const { return _interrupted; }

    /// With autoHandle, starts observing the application's resign/become-active/terminate notifications.
    void setResignBehavior(ResignBehavior resignBehavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    /// The session's interruption notification.
    void interruption(const platform::Notification& notification);
    void beginInterruption();
    void endInterruption();
    void endInterruptionWithOptions(unsigned options);
    /// The older session's end of an interruption: does nothing, endInterruptionWithOptions resumes.
    void endInterruptionWithFlags(unsigned /*flags*/) {}
    void audioSessionInterrupted();
    void audioSessionResumed();
    /// A play failed without a current OpenAL context.
    void badAlContextHandler();

    // Implements SVLongAudioSourceDelegate.
    void svAudioSourceDidFinishPlaying(SVLongAudioSource* audioSource) override;

    // Implements SVAudioInterruptProtocol.
    bool isMute() const override { return _mute; }
    void setMute(bool mute) override;
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

protected:
    SVAudioManager() = default;
    ~SVAudioManager() override;

private:
    Ref<SVSoundEngine> soundEngine_;
    Ref<SVLongAudioSource> backgroundMusic_;
    std::vector<Ref<SVLongAudioSource>> audioSourceChannels;
    std::string _audioSessionCategory;
    bool _audioWasPlayingAtStartup = false;
    int _mode = ModeDefault;
    VXSelector<> backgroundMusicCompletionSelector;
    VXObject* backgroundMusicCompletionListener = nullptr;
    bool willPlayBackgroundMusic_ = false;
    bool _mute = false;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool enabled_ = true;
    bool _isObservingAppEvents = false;
    ResignBehavior _resignBehavior = ResignBehavior::Nothing;
};
