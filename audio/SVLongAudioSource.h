#pragma once
// One channel of long or compressed audio (music), played by the platform's long-audio
// player: load a file, play it with a loop count, pause, stop, rewind, volume, mute.
// The player's end of playing reaches this source through its MainThreadLink, so one
// still on its way when the source goes does nothing. Main thread only.

// STD
#include <memory>
#include <string>

// Platform
#include "platform/MainThreadLink.h"

// Sonavel
#include "audio/SVAudioTypes.h"
#include "engine/base/VXObject.h"

namespace platform { class LongAudioPlayer; }
class SVLongAudioSource;

/// Told about a long-audio source; both optional.
class SVLongAudioSourceDelegate {
public:
    virtual ~SVLongAudioSourceDelegate() = default;
    /// Playing reached its end (after the last loop).
    virtual void svAudioSourceDidFinishPlaying(SVLongAudioSource* audioSource) {}
    /// load: made a new player for another file.
    virtual void svAudioSourceFileDidChange(SVLongAudioSource* audioSource) {}
};

class SVLongAudioSource : public VXObject, public SVAudioInterruptProtocol {
    VX_CLASS(SVLongAudioSource)

public:
    bool init();

    /// Loads a resource file; the same file again only pauses and rewinds. A file the
    /// player cannot open leaves the source loaded but silent.
    void load(const std::string& audioSourceFilePath);
    /// Plays when enabled; a source without a player does nothing.
    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying() const;

    float volume() const { return volume_; }
    void setVolume(float volume);
    /// −1 forever, 0 once, n: n more times.
    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int numberOfLoops);

    platform::LongAudioPlayer* audioSourcePlayer() const { return audioSourcePlayer_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    SVLongAudioSourceDelegate* delegate() const { return delegate_; }
    /// Not retained.
    void setDelegate(SVLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
    bool systemPaused() const { return systemPaused_; }
    void setSystemPaused(bool paused) { systemPaused_ = paused; }
    double systemPauseLocation() const { return systemPauseLocation_; }
    void setSystemPauseLocation(double seconds) { systemPauseLocation_ = seconds; }
    /// Player position in seconds (0 without a player).
    double currentTime() const;

    /// The player's end-of-interruption callback: plays again unless this is the music
    /// channel and the manager's mode does not allow music.
    void audioPlayerEndInterruption();

    // Implements SVAudioInterruptProtocol.
    bool isMute() const override { return mute_; }
    void setMute(bool mute) override;
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

protected:
    SVLongAudioSource();
    ~SVLongAudioSource() override;

private:
    void audioPlayerDidFinishPlaying();

    std::unique_ptr<platform::LongAudioPlayer> audioSourcePlayer_;
    std::string audioSourceFilePath_;
    int numberOfLoops_ = 0;
    float volume_ = 1.0f;
    SVLongAudioSourceDelegate* delegate_ = nullptr;
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool systemPaused_ = false;
    double systemPauseLocation_ = 0;
    int state = 0;   // 0 nothing loaded, 1 loaded
    platform::MainThreadLink<SVLongAudioSource> _link{this};
};
