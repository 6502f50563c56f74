/*
 * Plays sound effects through OpenAL. init opens the default device and a context, then generates
 * sources up to MaxSources and a table of buffer names indexed by sound id that grows on demand.
 * Loads fill a buffer under _mutexBufferLoad, either on the calling thread or on a loader thread
 * started by loadBuffersAsynchronously. playSound and soundSourceForSound pick a source
 * round-robin within a source group, whose status words hold a source index shifted left by one,
 * with the low bit set while an SVSoundSource holds that source. When no device or context opens,
 * functioning_ stays false and loads and plays are refused.
 */
#include "audio/SVSoundEngine.h"

// STD
#include <cstdio>
#include <thread>

// OpenAL
#include <AL/al.h>
#include <AL/alc.h>

// Platform
#include "platform/Log.h"
#include "platform/NotificationCenter.h"

// Sonavel
#include "audio/SVAsynchBufferLoader.h"
#include "audio/SVAudioFileLoader.h"
#include "audio/SVSoundSource.h"
#include "audio/SVUtilities.h"

namespace {

// The mixer rate applied when none was set through setMixerSampleRate before init.
constexpr float DefaultMixerRate = 44100.0f;
// How many sound ids the buffer table grows by at a time.
constexpr int BufferGrowthStep = 16;

// Shared by the whole process, so the rate can be chosen before any engine exists; 0 means not
// chosen yet.
std::atomic<float> mixerOutputRate{0.0f};

using MixerOutputRateFunction = ALvoid(AL_APIENTRY*)(const ALdouble rate);

// Looked up once: the extension is a property of the library, not of a device.
MixerOutputRateFunction mixerOutputRateFunction() {
    // The function-local static makes the lookup happen on the first call only; it is null when
    // the library lacks the extension, and then no rate is applied.
    static const auto function =
        reinterpret_cast<MixerOutputRateFunction>(alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate"));
    return function;
}

// Frames per byte of a format; multiplied by the byte size and divided by the rate, it gives
// seconds. Example: 88200 bytes of STEREO16 at 22050 Hz give 0.25 × 88200 / 22050 = 1 s. An
// unknown format gives 0, so its duration reads 0.
float durationFactor(int format) {
    switch (format) {
        case AL_FORMAT_MONO8: return 1.0f;
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8: return 0.5f;
        case AL_FORMAT_STEREO16: return 0.25f;
        default: return 0.0f;
    }
}

bool sourceIsPlaying(ALuint source) {
    // Starts as stopped, so a source the query fails on counts as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

void SVSoundEngine::DeviceCloser::operator()(ALCdevice* device) const { alcCloseDevice(device); }

void SVSoundEngine::ContextDestroyer::operator()(ALCcontext* context) const {
    // Unbinds the context first when it is current, so the destroy is not called on the context in
    // use.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}

// Read only by _initOpenAL, so a rate set after init only reaches an engine created later.
void SVSoundEngine::setMixerSampleRate(float rate) { mixerOutputRate.store(rate); }

bool SVSoundEngine::init() {
    asynchLoadProgress_ = 0.0f;
    // The table is sized even when OpenAL fails; its buffer names are generated only inside
    // _initOpenAL, once a context is current.
    bufferTotal_ = InitialBufferTotal;
    _buffers.assign(size_t(bufferTotal_), _bufferInfo{});
    if (_initOpenAL()) {
        const int all = sourceTotal_;
        // Starts with a single group holding every generated source, until defineSourceGroups
        // replaces it.
        _setUpSourceGroups(&all, 1);
        functioning_ = true;
        _preMuteGain = 1.0f;
        // Seeds _preMuteGain, which masterGain reports while muted, from the listener's current
        // gain.
        alGetListenerf(AL_GAIN, &_preMuteGain);
        mute_ = false;
        enabled_ = true;
        _testGetGain();
    } else {
        functioning_ = false;
        logLine("SVSoundEngine: no audio device or context; sound is off");
    }
    // Returns true in both branches, so the engine object exists even without sound; functioning_
    // tells callers whether it works.
    return true;
}

// A device without a context cannot play: counting it as working would make every
// later OpenAL call act on no context. Both are ours and go away with the engine.
bool SVSoundEngine::_initOpenAL() {
    float rate = mixerOutputRate.load();
    // A zero or negative stored rate is replaced by the default and written back, so later engines
    // use it too.
    if (rate <= 0) {
        rate = DefaultMixerRate;
        mixerOutputRate.store(rate);
    }
    if (MixerOutputRateFunction setRate = mixerOutputRateFunction()) setRate(rate);

    // Passing nullptr opens the default output device.
    _device.reset(alcOpenDevice(nullptr));
    if (!_device) return false;
    _context.reset(alcCreateContext(_device.get(), nullptr));
    // On any context failure both handles are reset, context before device, so the engine keeps
    // neither.
    if (!_context || !alcMakeContextCurrent(_context.get())) {
        _context.reset();
        _device.reset();
        return false;
    }
    // Buffers and sources need a current context, so they are made only after the context is
    // current.
    _generateBuffers(0, bufferTotal_ - 1);
    _generateSources();
    // Clears any error left from setup, so the first _readError after init reports only its own
    // call.
    alGetError();
    return true;
}

void SVSoundEngine::_generateBuffers(int startIndex, int endIndex) {
    // Clears older errors so each alGetError below reflects only the alGenBuffers just before it.
    // The range is inclusive; a fresh name marks its slot 0 (empty), a failed one 2, and only
    // loadBufferFromData sets 1 (loaded).
    alGetError();
    for (int i = startIndex; i <= endIndex; ++i) {
        _bufferInfo& info = _buffers[size_t(i)];
        info.bufferId = 0;
        alGenBuffers(1, &info.bufferId);
        info.bufferState = alGetError() == AL_NO_ERROR ? 0 : 2;
    }
}

void SVSoundEngine::_generateSources() {
    alGetError();
    sourceTotal_ = 0;
    // Generation stops at the first source that cannot be created or detached from buffers; that
    // entry and every later one are zeroed, so sourceTotal_ counts a leading run and every index
    // below it is a usable source.
    for (int i = 0; i < MaxSources; ++i) {
        ALuint name = 0;
        alGenSources(1, &name);
        if (alGetError() == AL_NO_ERROR) {
            alSourcei(name, AL_BUFFER, 0);
            if (alGetError() == AL_NO_ERROR) {
                _sources[i] = {true, name, 0};
                ++sourceTotal_;
                continue;
            }
            // A source that was created but could not be reset is deleted before giving up.
            alDeleteSources(1, &name);
        }
        for (int j = i; j < MaxSources; ++j) _sources[j] = {};
        break;
    }
}

bool SVSoundEngine::_resizeBuffers(int increment) {
    const int oldTotal = bufferTotal_;
    try {
        // bufferTotal_ is raised only after the vector has grown; on bad_alloc the table and the
        // total are unchanged.
        _buffers.resize(size_t(oldTotal + increment));
    } catch (const std::bad_alloc&) {
        return false;
    }
    bufferTotal_ = oldTotal + increment;
    _generateBuffers(oldTotal, bufferTotal_ - 1);
    return true;
}

void SVSoundEngine::_testGetGain() {
    // Checks that reading a source's gain returns what was set: it writes 0 then 0.7, requires the
    // read to equal 0.7 exactly, and leaves source 0 at gain 1.
    if (sourceTotal_ == 0) return;
    const ALuint source = _sources[0].sourceId;
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    ALfloat read = 0.0f;
    alGetSourcef(source, AL_GAIN, &read);
    getGainWorks_ = read == 0.7f;
    alSourcef(source, AL_GAIN, 1.0f);
}

void SVSoundEngine::_setUpSourceGroups(const int* definitions, int total) {
    _sourceGroups.assign(size_t(total), _sourceGroup{});
    int sourceIndex = 0;
    for (int g = 0; g < total; ++g) {
        _sourceGroup& group = _sourceGroups[size_t(g)];
        group.totalSources = definitions[g];
        group.sourceStatuses.resize(size_t(definitions[g]));
        // Sources are handed out consecutively across the groups, with the held bit clear.
        // Example: sizes {4, 2} give group 0 the statuses 0, 2, 4, 6 (sources 0–3) and group 1 the
        // statuses 8, 10 (sources 4–5).
        for (int32_t& status : group.sourceStatuses) status = (sourceIndex++) << 1;
    }
}

void SVSoundEngine::_freeSourceGroups() { _sourceGroups.clear(); }

bool SVSoundEngine::defineSourceGroups(const std::vector<int>& sizes) {
    return defineSourceGroups(sizes.data(), int(sizes.size()));
}

// Sizes past the generated sources would reach outside the source table, and an
// empty group would make the round robin divide by zero: both are refused.
bool SVSoundEngine::defineSourceGroups(const int* sizes, int total) {
    if (!sizes || total <= 0) return false;
    int sum = 0;
    for (int i = 0; i < total; ++i) {
        // Each size must be at least 1 and fit in the sources still left. Example: 8 sources and
        // sizes {5, 4}: 5 fits, then 4 > 8 − 5, so the whole call is refused and nothing changes.
        if (sizes[i] < 1 || sizes[i] > sourceTotal_ - sum) {
            logLine("SVSoundEngine: source group %d of size %d refused (%d sources)", i, sizes[i], sourceTotal_);
            return false;
        }
        sum += sizes[i];
    }
    _redefineSourceGroups(sizes, total);
    return true;
}

void SVSoundEngine::_redefineSourceGroups(const int* definitions, int total) {
    // Every source is stopped before the groups are rebuilt with all held bits clear.
    stopAllSounds();
    _freeSourceGroups();
    _setUpSourceGroups(definitions, total);
}

std::string SVSoundEngine::_dumpSourceGroupsInfo() const {
    std::string info;
    for (size_t g = 0; g < _sourceGroups.size(); ++g) {
        const _sourceGroup& group = _sourceGroups[g];
        int held = 0;
        // Counts the low bits, which are the sources held by an SVSoundSource; "from" prints the
        // group's first source index and "next" its round-robin start.
        for (int32_t status : group.sourceStatuses) held += status & 1;
        char text[160];
        std::snprintf(text, sizeof text, "%sgroup %zu: %d sources from %d, next %d, %d held%s%s", g ? "; " : "", g,
                      group.totalSources, group.sourceStatuses.empty() ? 0 : group.sourceStatuses[0] >> 1,
                      group.startIndex, held, group.nonInterruptible ? ", non-interruptible" : "",
                      group.enabled ? ", refusing plays" : "");
        info += text;
    }
    return info;
}

bool SVSoundEngine::_validSourceGroup(int sourceGroupId) const {
    return sourceGroupId >= 0 && size_t(sourceGroupId) < _sourceGroups.size();
}

int SVSoundEngine::_readError() {
    // Reading the OpenAL error also clears it; the code is kept in lastErrorCode_.
    lastErrorCode_ = int(alGetError());
    return lastErrorCode_;
}

bool SVSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    if (!functioning_) return false;
    const std::string path = SVUtilities::fullPathFromRelativePath(filePath);
    // An empty full path means the file was not found.
    if (path.empty()) {
        logLine("SVSoundEngine: no sound file '%s'", filePath.c_str());
        return false;
    }
    // The loader logs why a file is refused.
    const SVAudioData data = SVLoadAudioFileData(path);
    // Whatever the loader returns goes to loadBufferFromData, which marks the id failed (2) when
    // there are no bytes.
    return loadBufferFromData(soundId, data.bytes.get(), data.format, int(data.size), data.frequency);
}

bool SVSoundEngine::loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq) {
    std::lock_guard lock(_mutexBufferLoad);
    if (soundId < 0 || !functioning_) return false;
    if (soundId >= bufferTotal_) {
        const int missing = soundId - bufferTotal_ + 1;
        // Grows by the missing count rounded up to a multiple of 16. Example: with 16 buffers and
        // soundId 20, 5 are missing, the increment is 16 and the table holds 32 ids.
        const int increment = (missing + BufferGrowthStep - 1) / BufferGrowthStep * BufferGrowthStep;
        if (!_resizeBuffers(increment)) return false;
    }
    _bufferInfo& info = _buffers[size_t(soundId)];
    // The slot is marked failed even if it was loaded before, so validateBufferId stops accepting
    // it.
    if (!soundData || size <= 0) {
        info.bufferState = 2;
        return false;
    }
    // A slot that is loaded or failed is first deleted and regenerated by unloadBuffer, which
    // detaches every source using it; if that fails, the load stops.
    if (info.bufferState != 0 && !unloadBuffer(soundId)) return false;
    alGetError();
    alBufferData(info.bufferId, format, soundData, size, freq);
    // A refusal from OpenAL marks the slot failed; the format, size and frequency fields are
    // written only on success.
    if (_readError() != AL_NO_ERROR) {
        info.bufferState = 2;
        return false;
    }
    info.format = format;
    info.sizeInBytes = size;
    info.frequencyInHertz = freq;
    info.bufferState = 1;
    return true;
}

bool SVSoundEngine::unloadBuffer(int soundId) {
    std::lock_guard lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= bufferTotal_) return false;
    _bufferInfo& info = _buffers[size_t(soundId)];
    alGetError();
    // Sources still attached to this buffer are stopped and detached first, since OpenAL will not
    // delete a buffer a source still uses; a source whose detach fails keeps its recorded
    // attachment.
    for (int i = 0; i < sourceTotal_; ++i) {
        _sourceInfo& source = _sources[i];
        if (source.attachedBufferId != info.bufferId) continue;
        alSourceStop(source.sourceId);
        alSourcei(source.sourceId, AL_BUFFER, 0);
        if (_readError() == AL_NO_ERROR) source.attachedBufferId = 0;
    }
    alDeleteBuffers(1, &info.bufferId);
    if (_readError() != AL_NO_ERROR) {
        info.bufferState = 2;
        return false;
    }
    // A fresh name is generated so the id stays usable for the next load (state 0); if that fails,
    // the slot is marked 2.
    info.bufferId = 0;
    alGenBuffers(1, &info.bufferId);
    info.bufferState = _readError() == AL_NO_ERROR ? 0 : 2;
    return info.bufferState == 0;
}

bool SVSoundEngine::validateBufferId(int soundId) const {
    std::lock_guard lock(_mutexBufferLoad);
    // Only state 1 counts, so empty and failed ids are both invalid.
    return soundId >= 0 && soundId < bufferTotal_ && _buffers[size_t(soundId)].bufferState == 1;
}

float SVSoundEngine::bufferDurationInSeconds(int soundId) const {
    std::lock_guard lock(_mutexBufferLoad);
    // Gives −1 for an id that is not loaded.
    if (!validateBufferId(soundId)) return -1.0f;
    const _bufferInfo& info = _buffers[size_t(soundId)];
    return durationFactor(info.format) * float(info.sizeInBytes) / float(info.frequencyInHertz);
}

int SVSoundEngine::bufferSizeInBytes(int soundId) const {
    std::lock_guard lock(_mutexBufferLoad);
    return validateBufferId(soundId) ? _buffers[size_t(soundId)].sizeInBytes : -1;
}

int SVSoundEngine::bufferFrequencyInHertz(int soundId) const {
    std::lock_guard lock(_mutexBufferLoad);
    return validateBufferId(soundId) ? _buffers[size_t(soundId)].frequencyInHertz : -1;
}

void SVSoundEngine::loadBuffersAsynchronously(const std::vector<Ref<SVBufferLoadRequest>>& loadRequests) {
    std::lock_guard lock(_mutexAsynchQueue);
    // Each call resets progress and starts a new thread. That thread first joins the loader thread
    // it replaces, so batches run one at a time in call order; the queue mutex keeps two calls
    // from swapping the handle at once.
    setAsynchLoadProgress(0.0f);
    Ref<SVAsynchBufferLoader> loader = vxNew<SVAsynchBufferLoader>(
        [&](SVAsynchBufferLoader& l) { return l.init(loadRequests, this); });
    // The old handle moves into the new thread, leaving _asynchLoader free to hold the new one;
    // the lambda's copy of the Ref keeps the loader alive.
    _asynchLoader = std::thread([previous = std::move(_asynchLoader), loader]() mutable {
        if (previous.joinable()) previous.join();
        loader->main();
    });
}

int SVSoundEngine::_getSourceIndexForSourceGroup(int sourceGroupId) {
    if (!_validSourceGroup(sourceGroupId)) return int(SV_NO_FREE_SOURCE);
    _sourceGroup& group = _sourceGroups[size_t(sourceGroupId)];
    const int total = group.totalSources;
    // The scan starts at startIndex and wraps around. Held sources are skipped, and in a
    // non-interruptible group so are playing ones; the chosen position + 1 becomes the next start.
    // Example: 4 sources, start 2, position 2 held and position 3 free: the source at position 3
    // is returned and the start becomes 0.
    group.currentIndex = group.startIndex;
    for (int step = 0; step < total; ++step) {
        const int position = group.currentIndex;
        group.currentIndex = (group.currentIndex + 1) % total;
        const int32_t status = group.sourceStatuses[size_t(position)];
        if (status & 1) continue;
        const int sourceIndex = status >> 1;
        if (group.nonInterruptible && sourceIsPlaying(_sources[sourceIndex].sourceId)) continue;
        group.startIndex = (position + 1) % total;
        return sourceIndex;
    }
    return int(SV_NO_FREE_SOURCE);
}

uint32_t SVSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop) {
    // Success returns the OpenAL source name. SV_PLAY_REFUSED means the engine is disabled or not
    // working, the id is not loaded, or the group's enabled flag is set; SV_NO_FREE_SOURCE means a
    // bad group, no candidate source or a failed play.
    if (!enabled_ || !functioning_ || !validateBufferId(soundId)) return SV_PLAY_REFUSED;
    if (!_validSourceGroup(sourceGroupId)) return SV_NO_FREE_SOURCE;
    if (_sourceGroups[size_t(sourceGroupId)].enabled) return SV_PLAY_REFUSED;

    const int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == int(SV_NO_FREE_SOURCE)) return SV_NO_FREE_SOURCE;

    std::lock_guard lock(_mutexBufferLoad);
    _sourceInfo& source = _sources[sourceIndex];
    const ALuint bufferId = _buffers[size_t(soundId)].bufferId;
    alGetError();
    // In an interruptible group the chosen source may be playing; it is stopped and reused for the
    // new sound.
    if (sourceIsPlaying(source.sourceId)) alSourceStop(source.sourceId);
    alSourcei(source.sourceId, AL_BUFFER, ALint(bufferId));
    alSourcef(source.sourceId, AL_PITCH, pitch);
    alSourcei(source.sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source.sourceId, AL_GAIN, gain);
    // Pan is set as the X position, with Y and Z at 0.
    alSource3f(source.sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    // Clears errors from the setters, so only alSourcePlay decides success.
    alGetError();
    alSourcePlay(source.sourceId);
    if (_readError() == AL_NO_ERROR) {
        source.attachedBufferId = bufferId;
        return source.sourceId;
    }
    // A failed play with no current context is announced through kSVN_BadAlContext.
    if (!alcGetCurrentContext()) {
        platform::NotificationCenter::defaultCenter().postNotification(kSVN_BadAlContext);
    }
    return SV_NO_FREE_SOURCE;
}

SVSoundSource* SVSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    if (!functioning_) return nullptr;
    const int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == int(SV_NO_FREE_SOURCE)) return nullptr;
    SVSoundSource* result = vxCreate<SVSoundSource>(
        [&](SVSoundSource& s) { return s.init(_sources[sourceIndex].sourceId, sourceIndex, this); });
    if (!result) return nullptr;
    // Marks the source held, so round robin skips it until _soundSourcePreRelease clears the bit.
    _lockSource(sourceIndex, true);
    if (!_soundSourceAttachToBuffer(result, soundId)) {
        // Unlock now rather than at the pool's drain: the source is free again at once.
        _lockSource(sourceIndex, false);
        result->_engine.reset();
        return nullptr;
    }
    // A source reused from an earlier play is reset to neutral pitch, pan and gain, without
    // looping.
    result->setPitch(1.0f);
    result->setPan(0.0f);
    result->setGain(1.0f);
    result->setLooping(false);
    return result;
}

// _setUpSourceGroups gives each source index to one status only, so the first match is the only
// one; an index found in no group is ignored.
void SVSoundEngine::_lockSource(int sourceIndex, bool lock) {
    for (_sourceGroup& group : _sourceGroups) {
        for (int32_t& status : group.sourceStatuses) {
            if ((status >> 1) != sourceIndex) continue;
            status = lock ? (status | 1) : (status & ~1);
            return;
        }
    }
}

bool SVSoundEngine::_soundSourceAttachToBuffer(SVSoundSource* soundSource, int soundId) {
    std::lock_guard lock(_mutexBufferLoad);
    if (!validateBufferId(soundId)) return false;
    // A source that is playing anything is stopped before its buffer is swapped.
    _sourceInfo& source = _sources[soundSource->_sourceIndex];
    if (sourceIsPlaying(source.sourceId)) alSourceStop(source.sourceId);
    alGetError();
    const ALuint bufferId = _buffers[size_t(soundId)].bufferId;
    alSourcei(source.sourceId, AL_BUFFER, ALint(bufferId));
    if (_readError() != AL_NO_ERROR) return false;
    source.attachedBufferId = bufferId;
    soundSource->_soundId = soundId;
    return true;
}

void SVSoundEngine::_soundSourcePreRelease(SVSoundSource* soundSource) { _lockSource(soundSource->_sourceIndex, false); }

// Takes the OpenAL source name returned by playSound, not a table index; the error read discards
// any error from a bad name.
void SVSoundEngine::stopSound(uint32_t sourceId) {
    if (!functioning_) return;
    alSourceStop(sourceId);
    alGetError();
}

void SVSoundEngine::stopSourceGroup(int sourceGroupId) {
    if (!functioning_ || !_validSourceGroup(sourceGroupId)) return;
    // Stops every source of the group, held ones included.
    for (int32_t status : _sourceGroups[size_t(sourceGroupId)].sourceStatuses) {
        alSourceStop(_sources[status >> 1].sourceId);
    }
    alGetError();
}

void SVSoundEngine::stopAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i) alSourceStop(_sources[i].sourceId);
    alGetError();
}

void SVSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible) {
    if (_validSourceGroup(sourceGroupId)) _sourceGroups[size_t(sourceGroupId)].nonInterruptible = isNonInterruptible;
}

void SVSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled) {
    if (!_validSourceGroup(sourceGroupId)) return;
    // Setting the flag makes playSound refuse this group and stops its sources at once; clearing
    // it lets plays through again.
    _sourceGroups[size_t(sourceGroupId)].enabled = enabled;
    if (enabled) stopSourceGroup(sourceGroupId);
}

bool SVSoundEngine::sourceGroupEnabled(int sourceGroupId) const {
    return _validSourceGroup(sourceGroupId) && _sourceGroups[size_t(sourceGroupId)].enabled;
}

float SVSoundEngine::masterGain() const {
    // While muted the listener gain is 0, so the saved gain is reported instead.
    if (mute_) return _preMuteGain;
    ALfloat gain = 0.0f;   // stays 0 when no context is current
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void SVSoundEngine::setMasterGain(float gain) {
    // While muted, a new gain is only stored and is applied on unmute.
    if (mute_) _preMuteGain = gain;
    else alListenerf(AL_GAIN, gain);
}

void SVSoundEngine::setMute(bool mute) {
    if (mute == mute_) return;
    if (mute) {
        // Read before mute_ is set, so masterGain returns the listener's gain rather than the old
        // saved value.
        _preMuteGain = masterGain();
        mute_ = true;
        alListenerf(AL_GAIN, 0.0f);
    } else {
        mute_ = false;
        alListenerf(AL_GAIN, _preMuteGain);
    }
}

void SVSoundEngine::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling stops every source, and playSound refuses while the engine is disabled.
    if (!enabled) stopAllSounds();
}

std::string SVSoundEngine::description() const {
    char text[160];
    std::snprintf(text, sizeof text, "<%s = %p | functioning = %d, sources = %d, buffers = %d", className(),
                  static_cast<const void*>(this), functioning_, sourceTotal_, bufferTotal());
    const std::string groups = _dumpSourceGroupsInfo();
    // The group text is appended only when there are groups.
    return text + (groups.empty() ? groups : "; " + groups) + ">";
}

SVSoundEngine::~SVSoundEngine() {
    // Before anything goes: the loaders use the engine unretained. A completion listener
    // may release the engine on the loader's own thread, which touches it no more after.
    _asynchLoadCancelled = true;
    // Joining a thread from itself throws std::system_error, so on the loader thread the handle is
    // detached instead.
    if (_asynchLoader.get_id() == std::this_thread::get_id()) _asynchLoader.detach();
    else if (_asynchLoader.joinable()) _asynchLoader.join();
    // Without a working engine there are no OpenAL objects to delete.
    if (!functioning_) return;
    stopAllSounds();
    _freeSourceGroups();
    for (int i = 0; i < sourceTotal_; ++i) {
        // Each source is detached before it is deleted; the buffers are deleted after every
        // source, while the context is still current.
        alSourcei(_sources[i].sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &_sources[i].sourceId);
        _readError();
    }
    for (_bufferInfo& info : _buffers) alDeleteBuffers(1, &info.bufferId);
    _buffers.clear();
    // _context and _device are destroyed after this body, context first.
}
