/*
 * Keeps the session record behind one mutex, with each accessor locking it for one read or write.
 * The hooks become state changes and InterruptionNotification posts.
 */
#include "platform/AudioSession.h"

// STD
#include <array>

// Platform
#include "platform/NotificationCenter.h"

namespace platform {

AudioSession& AudioSession::shared() {
    static AudioSession session;
    return session;
}

bool AudioSession::setCategory(const std::string& category) {
    // Only these four names are accepted, matched exactly; anything else leaves the category as it
    // was.
    static const std::array<const char*, 4> known = {CategoryAmbient, CategorySoloAmbient, CategoryPlayback,
                                                     CategoryPlayAndRecord};
    for (const char* name : known) {
        if (category == name) {
            std::lock_guard lock(_mutex);
            _category = category;
            return true;
        }
    }
    return false;
}

std::string AudioSession::category() const {
    std::lock_guard lock(_mutex);
    return _category;
}

bool AudioSession::setActive(bool active) {
    std::lock_guard lock(_mutex);
    // Each refused activation uses up one refusal: after refuseActivations(2), two setActive(true)
    // calls answer false and the third succeeds; deactivation leaves the count alone.
    if (active && _refusals > 0) {
        --_refusals;
        return false;
    }
    _active = active;
    return true;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(_mutex);
    return _active;
}

bool AudioSession::isOtherAudioPlaying() const {
    std::lock_guard lock(_mutex);
    return _otherAudioPlaying;
}

std::string AudioSession::route() const {
    std::lock_guard lock(_mutex);
    return _route;
}

void AudioSession::setOtherAudioPlaying(bool playing) {
    std::lock_guard lock(_mutex);
    _otherAudioPlaying = playing;
}

void AudioSession::setRoute(const std::string& route) {
    std::lock_guard lock(_mutex);
    _route = route;
}

void AudioSession::refuseActivations(int count) {
    std::lock_guard lock(_mutex);
    _refusals = count;
}

double AudioSession::userInfoNumber(const std::any& userInfo, const char* key) {
    // A user info of any other type yields 0 instead of throwing.
    const auto* info = std::any_cast<UserInfo>(&userInfo);
    if (!info) return 0;
    const auto found = info->find(key);
    return found == info->end() ? 0 : found->second;
}

void AudioSession::beginInterruption() {
    // setActive takes and releases the lock itself, so no lock is held while observers of the post
    // run.
    setActive(false);
    NotificationCenter::defaultCenter().postNotification(InterruptionNotification, this,
                                                         UserInfo{{InterruptionTypeKey, InterruptionBegan}});
}

void AudioSession::endInterruption(bool shouldResume) {
    UserInfo info{{InterruptionTypeKey, InterruptionEnded}};
    // Without shouldResume the info has only the type key, so reading the option gives 0.
    if (shouldResume) info[InterruptionOptionKey] = OptionShouldResume;
    NotificationCenter::defaultCenter().postNotification(InterruptionNotification, this, std::move(info));
}

void AudioSession::reset() {
    std::lock_guard lock(_mutex);
    _category = CategorySoloAmbient;
    _active = false;
    _otherAudioPlaying = false;
    _route = "Speaker";
    // Leftover refusals are cleared too, so none carries into a later activation.
    _refusals = 0;
}

}  // namespace platform
