#pragma once
// The game's sound table and music switch: maps sound numbers to files and plays
// them through the audio facade, keeps the "SoundEffect" and "Music" switches (YES =
// off) in the user defaults. Numbers: 1 … 12 "sound%i.wav"; 100 click, 101 select,
// 102 count, 103 undo, 104 option, 105 drop, 106 and 107 a firework's start and
// burst, 108 target reached, 109 new record; any other number plays nothing.
// Music is "song%i.mp3" (1 Classic, 2 Endless). Main thread only.

// STD
#include <cstdint>
#include <functional>
#include <string>

// Vexel
#include "engine/base/VXObject.h"

class SimpleAudio;

class SoundEffect : public VXObject {
    VX_CLASS(SoundEffect)

public:
    static constexpr const char* kSoundEffectKey = "SoundEffect";
    static constexpr const char* kMusicKey = "Music";

    /// The singleton; creating it starts the audio manager in the background, after the current run-loop pass.
    static SoundEffect* sharedSoundEffect();
    /// Drops the singleton (tests).
    static void purgeSharedSoundEffect();
    bool init();

    /// The file of sound number n, or empty when n names no sound.
    static const std::string& fileOfSound(int n);

    void playSound(int n);
    void playMusic(int song);
    void stopMusic();

    bool isSoundEffectOff() const { return _isSoundEffectOff; }
    /// Stores the switch and writes it under "SoundEffect".
    void setIsSoundEffectOff(bool off);
    bool isMusicOff() const { return _isMusicOff; }
    /// A change stops or restarts the current song, then writes "Music".
    void setIsMusicOff(bool off);
    int32_t musicNumber() const { return _musicNumber; }

    /// Tests and tools: called with every number asked of playSound, whether it plays or not.
    void setPlayObserver(std::function<void(int)> observer) { _playObserver = std::move(observer); }

protected:
    SoundEffect() = default;

private:
    /// The audio facade, its volumes set on first use; waits for the sound device's start if it is still running.
    SimpleAudio* audio();

    bool _isSoundEffectOff = false;
    bool _isMusicOff = false;
    int32_t _musicNumber = 4;
    std::function<void(int)> _playObserver;
    bool _volumesSet = false;
};
