/*
 * Maps sound numbers to files and plays them through SimpleAudio, honouring two off switches kept
 * in the user defaults. The engine is fetched lazily through audio(), which sets the volumes once.
 * The current song number is remembered even while music is off, so turning music back on can
 * restart it.
 */
#include "game/board/SoundEffect.h"

// STD
#include <vector>

// Platform
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

// Vexel
#include "engine/base/VXSharedInstance.h"

// Sonavel
#include "audio/SimpleAudio.h"

namespace {
std::string songFile(int song) { return "song" + std::to_string(song) + ".mp3"; }
}  // namespace

SoundEffect* SoundEffect::sharedSoundEffect() { return VXSharedInstance<SoundEffect>::get(); }

void SoundEffect::purgeSharedSoundEffect() { VXSharedInstance<SoundEffect>::purge(); }

bool SoundEffect::init() {
    platform::UserDefaults& defaults = platform::UserDefaults::shared();
    // Both stored switches mean "off" when true.
    _isSoundEffectOff = defaults.boolForKey(kSoundEffectKey);
    _isMusicOff = defaults.boolForKey(kMusicKey);
    // Song 4 is used until playMusic names another.
    _musicNumber = 4;
    // The sound device opens on a worker once this run-loop pass is over: the title's first
    // frame, presented in this pass, does not wait for it, and no sound is asked for before a tap.
    platform::RunLoop::main().post([] { SimpleAudio::startInBackground(); });
    return true;
}

SimpleAudio* SoundEffect::audio() {
    SimpleAudio* audio = SimpleAudio::sharedEngine();
    // Volumes are set once, on the first call that gets an engine. A null engine leaves
    // _volumesSet false, so a later call tries again.
    if (audio && !_volumesSet) {
        audio->setBackgroundMusicVolume(0.7f);
        audio->setEffectsVolume(0.9f);
        _volumesSet = true;
    }
    return audio;
}

const std::string& SoundEffect::fileOfSound(int n) {
    // Made once: a sound plays many times a second while the score counts.
    static const std::vector<std::string> kNumbered = [] {
        std::vector<std::string> files;
        for (int i = 1; i <= 12; ++i) files.push_back("sound" + std::to_string(i) + ".wav");
        return files;
    }();
    static const std::string kTable[] = {"click.wav",  "select.wav",        "count.wav",       "undo.wav",     "option.wav",
                                         "drop.wav",   "fireworkStart.wav", "fireworkEnd.wav", "complete.mp3", "highest.mp3"};
    static const std::string kNone;
    // For example, 3 gives kNumbered[2], "sound3.wav", and 108 gives kTable[8], "complete.mp3".
    // Any other number returns the empty kNone, which playSound skips.
    if (n >= 1 && n <= 12) return kNumbered[size_t(n - 1)];
    if (n >= 100 && n <= 109) return kTable[n - 100];
    return kNone;
}

void SoundEffect::playSound(int n) {
    // The observer sees every request, including those muted or unmapped.
    if (_playObserver) _playObserver(n);
    if (_isSoundEffectOff) return;
    const std::string& file = fileOfSound(n);
    if (file.empty()) return;
    if (SimpleAudio* audio = this->audio()) audio->playEffect(file);
}

void SoundEffect::playMusic(int song) {
    // The song is stored before the off check, so setIsMusicOff(false) later plays the latest
    // request.
    _musicNumber = song;
    if (_isMusicOff) return;
    if (SimpleAudio* audio = this->audio()) audio->playBackgroundMusic(songFile(song), true);
}

void SoundEffect::stopMusic() {
    // Nothing is stopped while music is off, because playMusic started nothing.
    if (_isMusicOff) return;
    if (SimpleAudio* audio = this->audio()) audio->stopBackgroundMusic();
}

void SoundEffect::setIsSoundEffectOff(bool off) {
    _isSoundEffectOff = off;
    platform::UserDefaults::shared().setBool(off, kSoundEffectKey);
}

void SoundEffect::setIsMusicOff(bool off) {
    // An unchanged setting is ignored, so the song is not restarted.
    if (off == _isMusicOff) return;
    // Without an engine no music is touched, but the flag is still stored and written.
    if (SimpleAudio* audio = this->audio()) {
        if (off)
            audio->stopBackgroundMusic();
        else
            audio->playBackgroundMusic(songFile(_musicNumber), true);
    }
    _isMusicOff = off;
    platform::UserDefaults::shared().setBool(off, kMusicKey);
}
