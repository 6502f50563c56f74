/*
 * Keeps the singleton facade, plus namespace-level pointers to the audio manager, its sound engine
 * and a buffer manager that maps file names to buffer ids. sharedEngine, startInBackground and end
 * run under one class lock. init fills the pointers. Each effect call turns a file into a buffer
 * id and plays it on source group 0, while music, mute and enable go to the audio manager. The
 * first creation or background start registers end() to run at process exit.
 */
#include "audio/SimpleAudio.h"

// STD
#include <cstdlib>
#include <mutex>

// Sonavel
#include "audio/SVAudioManager.h"
#include "audio/SVBufferManager.h"
#include "audio/SVSoundSource.h"

namespace {

constexpr int EffectsSourceGroup = 0;

// Guards creating and ending the singleton and the background start.
std::mutex classLock;
SimpleAudio* sharedInstance = nullptr;
// Set while the facade lives; the manager and engine are the audio manager's.
SVAudioManager* am = nullptr;
SVSoundEngine* soundEngine = nullptr;
Ref<SVBufferManager> bufferManager;

/// Whatever way the process leaves, the sound device closes first: openal-soft's own exit
/// handler can abort on a device still open while its mixer runs.
void endAtExit() {
    // A function-local static registers the handler only once, however often this is called.
    static const bool endsAtExit = std::atexit([] { SimpleAudio::end(); }) == 0;
    (void)endsAtExit;
}

}  // namespace

SimpleAudio* SimpleAudio::sharedEngine() {
    std::lock_guard lock(classLock);
    if (!sharedInstance) {
        // The local Ref lets go at the end of this block, which is why the pointer is retained.
        Ref<SimpleAudio> facade = vxNew<SimpleAudio>();
        sharedInstance = facade.get();
        sharedInstance->retain();   // the singleton's own reference, dropped by end()
        endAtExit();
    }
    return sharedInstance;
}

void SimpleAudio::startInBackground() {
    std::lock_guard lock(classLock);
    // When the facade exists there is nothing to start.
    if (sharedInstance) return;
    endAtExit();
    SVAudioManager::initAsynchronously();
}

void SimpleAudio::end() {
    std::lock_guard lock(classLock);
    // Also the exit handler. With no facade it still ends the audio manager and drops the buffer
    // manager, and releasing the facade may run its destructor, which clears the pointers again.
    am = nullptr;
    SVAudioManager::end();
    bufferManager.reset();
    SimpleAudio* facade = sharedInstance;
    sharedInstance = nullptr;
    if (facade) facade->release();
}

bool SimpleAudio::init() {
    am = SVAudioManager::sharedManager();
    soundEngine = am->soundEngine();
    // The lambda reads soundEngine, which is set just above, so these lines must stay in this
    // order.
    bufferManager = vxNew<SVBufferManager>([](SVBufferManager& b) { return b.initWithEngine(soundEngine); });
    mute_ = false;
    enabled_ = true;
    return true;
}

SimpleAudio::~SimpleAudio() {
    am = nullptr;
    soundEngine = nullptr;
    bufferManager.reset();
}

void SimpleAudio::preloadBackgroundMusic(const std::string& filePath) { am->preloadBackgroundMusic(filePath); }
void SimpleAudio::playBackgroundMusic(const std::string& filePath) { playBackgroundMusic(filePath, true); }
void SimpleAudio::playBackgroundMusic(const std::string& filePath, bool loop) { am->playBackgroundMusic(filePath, loop); }
void SimpleAudio::stopBackgroundMusic() { am->stopBackgroundMusic(); }
void SimpleAudio::pauseBackgroundMusic() { am->pauseBackgroundMusic(); }
void SimpleAudio::resumeBackgroundMusic() { am->resumeBackgroundMusic(); }
void SimpleAudio::rewindBackgroundMusic() { am->rewindBackgroundMusic(); }
bool SimpleAudio::isBackgroundMusicPlaying() const { return am->isBackgroundMusicPlaying(); }
bool SimpleAudio::willPlayBackgroundMusic() const { return am->willPlayBackgroundMusic(); }

uint32_t SimpleAudio::playEffect(const std::string& filePath) { return playEffect(filePath, 1.0f, 0.0f, 1.0f); }

uint32_t SimpleAudio::playEffect(const std::string& filePath, float pitch, float pan, float gain) {
    const int soundId = bufferManager->bufferForFile(filePath, true);
    // -1 means the file gave no buffer, so the engine is never asked.
    if (soundId == -1) return SV_PLAY_REFUSED;
    return soundEngine->playSound(soundId, EffectsSourceGroup, pitch, pan, gain, false);
}

// The argument is the source name that playEffect answered, not a buffer id.
void SimpleAudio::stopEffect(uint32_t soundId) { soundEngine->stopSound(soundId); }
void SimpleAudio::preloadEffect(const std::string& filePath) { bufferManager->bufferForFile(filePath, true); }
void SimpleAudio::unloadEffect(const std::string& filePath) { bufferManager->releaseBufferForFile(filePath); }

SVSoundSource* SimpleAudio::soundSourceForFile(const std::string& filePath) {
    const int soundId = bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) return nullptr;
    return soundEngine->soundSourceForSound(soundId, EffectsSourceGroup);
}

float SimpleAudio::backgroundMusicVolume() const { return am->backgroundMusic()->volume(); }
void SimpleAudio::setBackgroundMusicVolume(float volume) { am->backgroundMusic()->setVolume(volume); }
float SimpleAudio::effectsVolume() const { return soundEngine->masterGain(); }
void SimpleAudio::setEffectsVolume(float volume) { soundEngine->setMasterGain(volume); }

void SimpleAudio::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    am->setMute(mute);
}

void SimpleAudio::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    am->setEnabled(enabled);
}
