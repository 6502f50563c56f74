#pragma once
// The application's audio session: which category of sound it makes, whether it is
// active, whether another application plays audio, the output route, and the
// interruptions (a call, an alarm) that take the sound away and give it back.
//
// On this machine nothing outside the process interrupts us, so the session is a
// plain record with hooks: tests (or a host integration) raise interruptions,
// declare other audio playing, or make activation fail.
//
// Interruptions are posted on the default NotificationCenter as
// InterruptionNotification with the session as object and, as user info, a
// std::map<std::string, double> holding InterruptionTypeKey (1 began, 0 ended)
// and, when ended, InterruptionOptionKey (1 = should resume).

// STD
#include <any>
#include <map>
#include <mutex>
#include <string>

namespace platform {

class AudioSession {
public:
    static constexpr const char* InterruptionNotification = "AudioSessionInterruptionNotification";
    static constexpr const char* InterruptionTypeKey = "AudioSessionInterruptionTypeKey";
    static constexpr const char* InterruptionOptionKey = "AudioSessionInterruptionOptionKey";
    static constexpr double InterruptionBegan = 1;
    static constexpr double InterruptionEnded = 0;
    static constexpr double OptionShouldResume = 1;

    /// Category names, as the audio manager's mode table chooses them.
    static constexpr const char* CategoryAmbient = "Ambient";
    static constexpr const char* CategorySoloAmbient = "SoloAmbient";
    static constexpr const char* CategoryPlayback = "Playback";
    static constexpr const char* CategoryPlayAndRecord = "PlayAndRecord";

    using UserInfo = std::map<std::string, double>;

    /// A number of an interruption notification's user info; 0 when it or the key is absent.
    static double userInfoNumber(const std::any& userInfo, const char* key);

    /// The process-wide session.
    static AudioSession& shared();

    /// false (and nothing changes) for an unknown category name.
    bool setCategory(const std::string& category);
    std::string category() const;

    /// false when activation is refused (see refuseActivations); deactivation always succeeds.
    bool setActive(bool active);
    bool isActive() const;

    /// Whether another application plays audio (decides the default mode's category).
    bool isOtherAudioPlaying() const;
    /// Output route, e.g. "Speaker"; empty when there is no output.
    std::string route() const;

    // Hooks for tests and host integration.
    void setOtherAudioPlaying(bool playing);
    void setRoute(const std::string& route);
    /// The next count activations answer false.
    void refuseActivations(int count);
    /// Deactivates the session and posts an interruption-began notification.
    void beginInterruption();
    /// Posts an interruption-ended notification with or without the should-resume option.
    void endInterruption(bool shouldResume);

    /// Back to the state of a fresh process: SoloAmbient, inactive, no other audio, "Speaker".
    void reset();

private:
    AudioSession() = default;

    mutable std::mutex _mutex;
    std::string _category = CategorySoloAmbient;
    bool _active = false;
    bool _otherAudioPlaying = false;
    std::string _route = "Speaker";
    int _refusals = 0;
};

}  // namespace platform
