/*
 * Wraps one platform long-audio player: load makes a new one or reuses it, and each control call
 * forwards to it only when one exists. Volume, mute and loop count are kept on the source and
 * pushed to the player at the end of every load. state becomes 1 at the first load and stays 1.
 */
#include "audio/SVLongAudioSource.h"

// Platform
#include "platform/LongAudioPlayer.h"

// Sonavel
#include "audio/SVAudioManager.h"
#include "audio/SVUtilities.h"

SVLongAudioSource::SVLongAudioSource() = default;

bool SVLongAudioSource::init() { return true; }

SVLongAudioSource::~SVLongAudioSource() = default;

void SVLongAudioSource::load(const std::string& audioSourceFilePath) {
    // Reuse needs state 1 and a live player; otherwise even the same path gets a new player and
    // the delegate is told of the change.
    if (state == 1 && audioSourceFilePath == audioSourceFilePath_ && audioSourcePlayer_) {
        audioSourcePlayer_->pause();
        audioSourcePlayer_->setCurrentTime(0);
    } else {
        audioSourcePlayer_.reset();
        audioSourceFilePath_ = audioSourceFilePath;
        const std::string path = SVUtilities::fullPathFromRelativePath(audioSourceFilePath);
        // An empty full path means the file was not found; the source then has no player and stays
        // silent.
        if (!path.empty()) audioSourcePlayer_ = platform::LongAudioPlayer::create(path);
        if (audioSourcePlayer_) {
            audioSourcePlayer_->setFinishedHandler(
                _link.handler<>([](SVLongAudioSource& source) { source.audioPlayerDidFinishPlaying(); }));
            // Called at once, in the player's own context, which playing again needs; the
            // player dies with this source, so it never calls a source that is gone.
            audioSourcePlayer_->setEndInterruptionHandler([this] { audioPlayerEndInterruption(); });
            if (delegate_) delegate_->svAudioSourceFileDidChange(this);
        }
    }
    // Runs on both branches, so a reused player also picks up settings changed since it was made.
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    }
    state = 1;
}

void SVLongAudioSource::play() {
    if (!enabled_) return;
    // play clears the system-paused mark; resume does not.
    systemPaused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

void SVLongAudioSource::stop() {
    if (audioSourcePlayer_) audioSourcePlayer_->stop();
}

void SVLongAudioSource::pause() {
    if (audioSourcePlayer_) audioSourcePlayer_->pause();
}

void SVLongAudioSource::rewind() {
    if (audioSourcePlayer_) audioSourcePlayer_->setCurrentTime(0);
}

void SVLongAudioSource::resume() {
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

bool SVLongAudioSource::isPlaying() const { return state == 1 && audioSourcePlayer_ && audioSourcePlayer_->isPlaying(); }

double SVLongAudioSource::currentTime() const { return audioSourcePlayer_ ? audioSourcePlayer_->currentTime() : 0; }

void SVLongAudioSource::setVolume(float volume) {
    volume_ = volume;
    // Before the first load, or while muted, only the stored value changes; load or unmute applies
    // it later.
    if (state == 1 && !mute_ && audioSourcePlayer_) audioSourcePlayer_->setVolume(volume);
}

void SVLongAudioSource::setNumberOfLoops(int numberOfLoops) {
    // Stored even without a player, so the next load passes it on.
    if (audioSourcePlayer_) audioSourcePlayer_->setNumberOfLoops(numberOfLoops);
    numberOfLoops_ = numberOfLoops;
}

void SVLongAudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    if (audioSourcePlayer_) audioSourcePlayer_->setVolume(mute ? 0.0f : volume_);
    mute_ = mute;
}

void SVLongAudioSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        // Disabling leaves the player stopped at the start; enabling again does not play, and play
        // refuses while disabled.
        pause();
        rewind();
    }
}

void SVLongAudioSource::audioPlayerDidFinishPlaying() {
    if (delegate_) delegate_->svAudioSourceDidFinishPlaying(this);
}

void SVLongAudioSource::audioPlayerEndInterruption() {
    // Music stays off after an interruption only when the manager is initialised and will not play
    // music; with no initialised manager the channel plays again.
    if (backgroundMusic_ && SVAudioManager::sharedManagerState() == SVAudioManager::ManagerState::Initialised &&
        !SVAudioManager::sharedManager()->willPlayBackgroundMusic()) {
        return;
    }
    play();
}
