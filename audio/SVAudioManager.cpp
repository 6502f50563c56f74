/*
 * Keeps one process-wide audio manager behind a recursive class lock: sharedManager builds it on
 * first use, initAsynchronously does the same on a jthread, and end waits for that thread before
 * dropping the instance. The instance picks the session category and music permission from its
 * mode, owns the sound engine and two long-audio channels, and passes mute and enable on to them.
 * Through the notification center it answers a session interruption by deactivating the session
 * and clearing the current OpenAL context. It answers the interruption's end, or a lost-context
 * report, by reactivating with bounded retries and making the engine's context current again.
 */
#include "audio/SVAudioManager.h"

// STD
#include <any>
#include <chrono>
#include <mutex>
#include <thread>

// OpenAL
#include <AL/al.h>
#include <AL/alc.h>

// Platform
#include "platform/AudioSession.h"
#include "platform/NotificationCenter.h"

// Vexel
#include "engine/base/VXAutoreleasePool.h"

namespace {

// The class-level state, guarded by classLock.
std::recursive_mutex classLock;
SVAudioManager* sharedInstance = nullptr;
bool configured = false;
int configuredMode = SVAudioManager::ModeDefault;
// Atomic so sharedManagerState can read it without taking classLock.
std::atomic<SVAudioManager::ManagerState> managerState{SVAudioManager::ManagerState::None};
// The asynchronous start's thread. end() waits for it, so it never makes a manager after
// end(); the process's exit waits for it too (declared after classLock, which it takes).
std::jthread starter;

std::mutex sleeperLock;
// Guarded by its own mutex rather than classLock; sleepBeforeRetry copies it out, so the wait runs
// unlocked and a concurrent swap cannot change it mid-call.
std::function<void(double)> retrySleeper;

void sleepBeforeRetry(double seconds) {
    std::function<void(double)> sleeper;
    {
        std::lock_guard lock(sleeperLock);
        sleeper = retrySleeper;
    }
    if (sleeper) sleeper(seconds);
    else std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Names the application host posts its life-cycle events under.
constexpr const char* ApplicationWillResignActive = "ApplicationWillResignActiveNotification";
constexpr const char* ApplicationDidBecomeActive = "ApplicationDidBecomeActiveNotification";
constexpr const char* ApplicationWillTerminate = "ApplicationWillTerminateNotification";

}  // namespace

SVAudioManager* SVAudioManager::sharedManager() {
    std::lock_guard lock(classLock);
    if (!sharedInstance) {
        const int mode = configured ? configuredMode : ModeDefault;
        Ref<SVAudioManager> manager = vxNew<SVAudioManager>([mode](SVAudioManager& m) { return m.init(mode); });
        // This extra retain is the one end releases; it keeps the instance alive after the local
        // Ref goes.
        manager->retain();
        sharedInstance = manager.get();
        managerState = ManagerState::Initialised;
        // Posted with classLock held; since the lock is recursive, an observer run on this thread
        // during the post may call sharedManager and gets the instance stored above.
        platform::NotificationCenter::defaultCenter().postNotification(kSVN_AudioManagerInitialised);
    }
    return sharedInstance;
}

SVAudioManager::ManagerState SVAudioManager::sharedManagerState() { return managerState.load(); }

void SVAudioManager::initAsynchronously(int mode) {
    // classLock is recursive, so the nested configure and initAsynchronously take it again on this
    // thread without blocking.
    std::lock_guard lock(classLock);
    // Once a start is pending or done, the call is ignored and the configured mode stays as it
    // was; initAsynchronously(3) after creation changes nothing.
    if (managerState != ManagerState::None) return;
    configure(mode);
    initAsynchronously();
}

void SVAudioManager::initAsynchronously() {
    std::lock_guard lock(classLock);
    if (managerState != ManagerState::None) return;
    managerState = ManagerState::Initialising;
    starter = std::jthread([] {
        VXAutoreleasePool pool;
        // Takes classLock, so the creation waits until the caller of initAsynchronously has
        // released it.
        sharedManager();
    });
}

void SVAudioManager::configure(int mode) {
    std::lock_guard lock(classLock);
    configuredMode = mode;
    configured = true;
}

void SVAudioManager::end() {
    std::jthread starting;
    {
        std::lock_guard lock(classLock);
        starting = std::move(starter);
    }
    // Outside the lock: the start takes it.
    if (starting.joinable()) starting.join();
    std::lock_guard lock(classLock);
    SVAudioManager* manager = sharedInstance;
    // Cleared, with the state back at None, before the release, so the next sharedManager or
    // initAsynchronously builds a fresh instance; the configured mode survives.
    sharedInstance = nullptr;
    managerState = ManagerState::None;
    if (manager) manager->release();
}

void SVAudioManager::setRetrySleeper(std::function<void(double seconds)> sleeper) {
    std::lock_guard lock(sleeperLock);
    retrySleeper = std::move(sleeper);
}

bool SVAudioManager::init(int mode) {
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, platform::AudioSession::InterruptionNotification, nullptr,
                       [this](const platform::Notification& n) { interruption(n); });
    _mode = mode;
    enabled_ = true;
    setMode(mode);
    soundEngine_ = vxNew<SVSoundEngine>();
    for (int channel = 0; channel < 2; ++channel) {
        Ref<SVLongAudioSource> source = vxNew<SVLongAudioSource>();
        source->setBackgroundMusic(channel == BackgroundMusicChannel);
        audioSourceChannels.push_back(source);
    }
    backgroundMusic_ = audioSourceChannels[BackgroundMusicChannel];
    backgroundMusic_->setDelegate(this);
    // Registered after the engine exists, since its handler may resume the session and read the
    // engine's context.
    center.addObserver(this, kSVN_BadAlContext, nullptr, [this](const platform::Notification&) { badAlContextHandler(); });
    return true;
}

SVAudioManager::~SVAudioManager() {
    stopBackgroundMusic();
    // Channels first: their players own OpenAL sources of the engine's context.
    backgroundMusic_.reset();
    audioSourceChannels.clear();
    soundEngine_.reset();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    audioSessionSetActive(false);
}

void SVAudioManager::setMode(int mode) {
    using platform::AudioSession;
    struct ModeEntry {
        int mode;
        const char* category;
        bool music;
    };
    // Mode 2 has no row: it, and any mode missing here, keeps the default computed below.
    static const ModeEntry fixedModes[] = {{0, AudioSession::CategoryAmbient, false},
                                           {1, AudioSession::CategorySoloAmbient, true},
                                           {3, AudioSession::CategoryPlayback, true},
                                           {4, AudioSession::CategoryPlayAndRecord, true}};
    _mode = mode;
    // The default (2, and any unknown mode): another application's music wins, and we
    // play effects only, mixed with it.
    const bool otherAudio = isOtherAudioPlaying();
    // Mode 2 with other audio playing gives Ambient and no music; with none, it gives SoloAmbient
    // and allows music.
    ModeEntry chosen = {mode, otherAudio ? AudioSession::CategoryAmbient : AudioSession::CategorySoloAmbient, !otherAudio};
    for (const ModeEntry& entry : fixedModes) {
        if (entry.mode == mode) chosen = entry;
    }
    _audioSessionCategory = chosen.category;
    willPlayBackgroundMusic_ = chosen.music;
    audioSessionSetCategory(_audioSessionCategory);
}

// A negative channel, or one past the channel count (2), gives nullptr; audioSourceLoad then loads
// nothing and passes nullptr on.
SVLongAudioSource* SVAudioManager::audioSourceForChannel(int channel) const {
    if (channel < 0 || size_t(channel) >= audioSourceChannels.size()) return nullptr;
    return audioSourceChannels[size_t(channel)];
}

SVLongAudioSource* SVAudioManager::audioSourceLoad(const std::string& filePath, int channel) {
    SVLongAudioSource* source = audioSourceForChannel(channel);
    if (source) source->load(filePath);
    return source;
}

void SVAudioManager::preloadBackgroundMusic(const std::string& filePath) { backgroundMusic_->load(filePath); }

void SVAudioManager::playBackgroundMusic(const std::string& filePath, bool loop) {
    backgroundMusic_->load(filePath);
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    if (willPlayBackgroundMusic_ && !_mute) backgroundMusic_->play();
}

void SVAudioManager::stopBackgroundMusic() { backgroundMusic_->stop(); }
void SVAudioManager::pauseBackgroundMusic() { backgroundMusic_->pause(); }

void SVAudioManager::resumeBackgroundMusic() {
    if (willPlayBackgroundMusic_ && !_mute) backgroundMusic_->resume();
}

void SVAudioManager::rewindBackgroundMusic() { backgroundMusic_->rewind(); }
bool SVAudioManager::isBackgroundMusicPlaying() const { return backgroundMusic_->isPlaying(); }

void SVAudioManager::setBackgroundMusicCompletionListener(VXObject* listener, VXSelector<> selector) {
    backgroundMusicCompletionListener = listener;
    backgroundMusicCompletionSelector = selector;
}

void SVAudioManager::svAudioSourceDidFinishPlaying(SVLongAudioSource*) {
    if (backgroundMusicCompletionListener) backgroundMusicCompletionSelector(backgroundMusicCompletionListener);
}

// Muted is judged from the session's route being empty.
bool SVAudioManager::isDeviceMuted() const { return platform::AudioSession::shared().route().empty(); }
bool SVAudioManager::isOtherAudioPlaying() const { return platform::AudioSession::shared().isOtherAudioPlaying(); }

bool SVAudioManager::audioSessionSetActive(bool active) {
    if (!platform::AudioSession::shared().setActive(active)) return false;
    _audioSessionActive = active;
    return true;
}

bool SVAudioManager::audioSessionSetCategory(const std::string& category) {
    return platform::AudioSession::shared().setCategory(category);
}

void SVAudioManager::setResignBehavior(ResignBehavior resignBehavior, bool autoHandle) {
    // Observers are added once; a later call with autoHandle false leaves them in place and only
    // changes the behaviour.
    if (autoHandle && !_isObservingAppEvents) {
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(this, ApplicationWillResignActive, nullptr,
                           [this](const platform::Notification&) { applicationWillResignActive(); });
        center.addObserver(this, ApplicationDidBecomeActive, nullptr,
                           [this](const platform::Notification&) { applicationDidBecomeActive(); });
        center.addObserver(this, ApplicationWillTerminate, nullptr,
                           [this](const platform::Notification&) { applicationWillTerminate(); });
        _isObservingAppEvents = true;
    }
    _resignBehavior = resignBehavior;
}

void SVAudioManager::applicationWillResignActive() {
    // Marks the resign so applicationDidBecomeActive acts only after one; the category drops to
    // Ambient whatever the behaviour.
    _resigned = true;
    audioSessionSetCategory(platform::AudioSession::CategoryAmbient);
    if (_resignBehavior == ResignBehavior::Nothing) return;
    for (const Ref<SVLongAudioSource>& channel : audioSourceChannels) {
        if (_resignBehavior == ResignBehavior::StopAndResume) {
            const bool wasPlaying = channel->isPlaying();
            // Each channel records whether it was playing, and if so where, so
            // applicationDidBecomeActive resumes just those.
            channel->setSystemPaused(wasPlaying);
            if (wasPlaying) channel->setSystemPauseLocation(channel->currentTime());
        }
        channel->stop();
    }
}

void SVAudioManager::applicationDidBecomeActive() {
    if (!_resigned) return;
    _resigned = false;
    // setMode restores the mode's category in place of the Ambient set on resign, and asks again
    // whether other audio plays.
    setMode(_mode);
    // Channels resume only under StopAndResume and when the restored mode allows music; otherwise
    // they stay stopped.
    if (_resignBehavior != ResignBehavior::StopAndResume || !willPlayBackgroundMusic_) return;
    for (const Ref<SVLongAudioSource>& channel : audioSourceChannels) {
        if (!channel->systemPaused()) continue;
        channel->resume();
        channel->setSystemPaused(false);
    }
}

void SVAudioManager::applicationWillTerminate() { stopBackgroundMusic(); }

void SVAudioManager::interruption(const platform::Notification& notification) {
    using platform::AudioSession;
    const double type = AudioSession::userInfoNumber(notification.userInfo, AudioSession::InterruptionTypeKey);
    // Any type other than Began is taken as an end, and its options are read.
    if (type == AudioSession::InterruptionBegan) beginInterruption();
    else endInterruptionWithOptions(unsigned(AudioSession::userInfoNumber(notification.userInfo, AudioSession::InterruptionOptionKey)));
}

void SVAudioManager::beginInterruption() { audioSessionInterrupted(); }
void SVAudioManager::endInterruption() { audioSessionResumed(); }

void SVAudioManager::endInterruptionWithOptions(unsigned options) {
    // Compared for equality, so options with another bit beside ShouldResume do not resume.
    if (options == unsigned(platform::AudioSession::OptionShouldResume)) audioSessionResumed();
}

void SVAudioManager::audioSessionInterrupted() {
    // Repeated begins are ignored; the flag also lets audioSessionResumed and badAlContextHandler
    // act only after a begin.
    if (_interrupted) return;
    _interrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) {
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

// The session may refuse to come back at once (another app still holds it): retry a
// bounded number of times, never waiting more than ActivationRetries × RetryDelay.
void SVAudioManager::audioSessionResumed() {
    if (!_interrupted) return;
    _interrupted = false;
    bool active = audioSessionSetActive(true);
    // Ten retries of 0.5 s wait at most 5 s; the context is restored below even if the session
    // never comes back.
    for (int retry = 0; !active && retry < ActivationRetries; ++retry) {
        sleepBeforeRetry(RetryDelay);
        active = audioSessionSetActive(true);
    }
    // Only when nothing is current and the engine has a context; an engine without one leaves none
    // current.
    if (!alcGetCurrentContext() && soundEngine_->openALContext()) {
        alcMakeContextCurrent(soundEngine_->openALContext());
        alGetError();
    }
}

void SVAudioManager::badAlContextHandler() {
    // Acts only during an interruption with no current context; otherwise the report is ignored.
    if (_interrupted && !alcGetCurrentContext()) audioSessionResumed();
}

void SVAudioManager::setMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    soundEngine_->setMute(mute);
    for (const Ref<SVLongAudioSource>& channel : audioSourceChannels) channel->setMute(mute);
}

void SVAudioManager::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    soundEngine_->setEnabled(enabled);
    for (const Ref<SVLongAudioSource>& channel : audioSourceChannels) channel->setEnabled(enabled);
}
