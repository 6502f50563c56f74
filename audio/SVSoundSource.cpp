/*
 * Controls one held OpenAL source for its owner. Each transport call first clears the pending
 * OpenAL error, makes its call and stores the new error in lastError_, answering true only for
 * AL_NO_ERROR. Property accessors talk to the source directly and record errors the same way.
 * Muting keeps the gain in _preMuteGain while the source plays at 0, and unmuting writes it back.
 * Buffer changes and freeing the slot go through the engine.
 */
#include "audio/SVSoundSource.h"

// OpenAL
#include <AL/al.h>
#include <AL/alc.h>

// Platform
#include "platform/NotificationCenter.h"

// Sonavel
#include "audio/SVSoundEngine.h"

bool SVSoundSource::init(uint32_t sourceId, int sourceIndex, SVSoundEngine* soundEngine) {
    _sourceId = sourceId;
    _sourceIndex = sourceIndex;
    _engine = soundEngine;
    enabled_ = true;
    mute_ = false;
    _preMuteGain = 1.0f;
    // Starts the kept gain at the source's current gain, so an unmute before any setGain restores
    // what the source already had.
    alGetSourcef(_sourceId, AL_GAIN, &_preMuteGain);
    _recordError();
    return true;
}

SVSoundSource::~SVSoundSource() {
    // Lets the engine unlock this source's slot so its round robin can use it again.
    if (_engine) _engine->_soundSourcePreRelease(this);
}

int SVSoundSource::_recordError() const {
    lastError_ = int(alGetError());
    return lastError_;
}

bool SVSoundSource::play() {
    if (!enabled_) return false;
    // Clears any earlier error so the one recorded belongs to this play.
    alGetError();
    alSourcePlay(_sourceId);
    if (_recordError() == AL_NO_ERROR) return true;
    // A failed play with no current context also posts kSVN_BadAlContext; either kind of failure
    // answers false.
    if (!alcGetCurrentContext()) {
        platform::NotificationCenter::defaultCenter().postNotification(kSVN_BadAlContext);
    }
    return false;
}

bool SVSoundSource::pause() {
    alGetError();
    alSourcePause(_sourceId);
    return _recordError() == AL_NO_ERROR;
}

bool SVSoundSource::stop() {
    alGetError();
    alSourceStop(_sourceId);
    return _recordError() == AL_NO_ERROR;
}

bool SVSoundSource::rewind() {
    alGetError();
    alSourceRewind(_sourceId);
    return _recordError() == AL_NO_ERROR;
}

bool SVSoundSource::isPlaying() const {
    ALint state = AL_STOPPED;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float SVSoundSource::pitch() const {
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    _recordError();
    return value;
}

void SVSoundSource::setPitch(float pitch) {
    alSourcef(_sourceId, AL_PITCH, pitch);
    _recordError();
}

float SVSoundSource::pan() const {
    ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
    alGetSource3f(_sourceId, AL_POSITION, &x, &y, &z);
    _recordError();
    return x;
}

void SVSoundSource::setPan(float pan) {
    alSource3f(_sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    _recordError();
}

float SVSoundSource::gain() const {
    if (mute_) return _preMuteGain;
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_GAIN, &value);
    _recordError();
    return value;
}

void SVSoundSource::setGain(float gain) {
    if (mute_) {
        _preMuteGain = gain;
        return;
    }
    alSourcef(_sourceId, AL_GAIN, gain);
    _recordError();
}

bool SVSoundSource::looping() const {
    ALint value = 0;
    alGetSourcei(_sourceId, AL_LOOPING, &value);
    _recordError();
    return value != 0;
}

void SVSoundSource::setLooping(bool looping) {
    alSourcei(_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    _recordError();
}

void SVSoundSource::setSoundId(int soundId) {
    if (_engine) _engine->_soundSourceAttachToBuffer(this, soundId);
}

float SVSoundSource::durationInSeconds() const { return _engine ? _engine->bufferDurationInSeconds(_soundId) : -1.0f; }

void SVSoundSource::setMute(bool mute) {
    if (mute == mute_) return;
    if (mute) {
        // Read while mute_ is still false, so gain() returns the live source gain. Example: gain
        // 0.7, mute, then setGain(0.4) only stores 0.4, and unmuting sets the source to 0.4.
        _preMuteGain = gain();
        alSourcef(_sourceId, AL_GAIN, 0.0f);
        _recordError();
        mute_ = true;
    } else {
        // Cleared first, or setGain would only store the value again.
        mute_ = false;
        setGain(_preMuteGain);
    }
}

void SVSoundSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling stops the source; enabling does not restart it.
    if (!enabled) stop();
}
