#pragma once
// Plays short sounds through OpenAL. Owns the device and context, a growable table of
// numbered buffers (one decoded sound each) and up to 32 pre-generated sources split
// into source groups. A play takes the group's next free source in round-robin order;
// in an ordinary group a playing source is taken over, in a non-interruptible one it
// is skipped. No allocation happens on the play path.
//
// Threads: buffer loads may come from any thread; they and every read of the buffer
// table hold the loading lock. Playing, stopping and the group tables belong to one
// thread (the main thread in the game).
//
// Without an audio device (or when the context cannot be made) the engine exists but
// functioning() is false and every load and play is refused.

// STD
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Sonavel
#include "audio/SVAudioTypes.h"
#include "engine/base/VXObject.h"

// As OpenAL's alc.h names them, so the header need not include it.
struct ALCcontext_struct;
struct ALCdevice_struct;
class SVSoundSource;
class SVBufferLoadRequest;

class SVSoundEngine : public VXObject, public SVAudioInterruptProtocol {
    VX_CLASS(SVSoundEngine)

public:
    static constexpr int MaxSources = 32;
    /// Buffer slots at start; the table grows in steps of 16.
    static constexpr int InitialBufferTotal = 64;

    /// Mixer rate in Hz for engines created later (default 44100).
    static void setMixerSampleRate(float rate);

    /// Opens the default device; always answers true, functioning() tells whether sound works.
    bool init();

    bool functioning() const { return functioning_; }
    ALCcontext_struct* openALContext() const { return _context.get(); }
    int lastErrorCode() const { return lastErrorCode_; }
    int sourceTotal() const { return sourceTotal_; }
    uint64_t sourceGroupTotal() const { return _sourceGroups.size(); }
    /// Whether a source's gain reads back what was set (some drivers answer stale values).
    bool getGainWorks() const { return getGainWorks_; }
    int bufferTotal() const {
        std::lock_guard lock(_mutexBufferLoad);
        return bufferTotal_;
    }
    /// 0…1 while loadBuffersAsynchronously runs; written by the loader thread.
    float asynchLoadProgress() const { return asynchLoadProgress_.load(); }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_.store(progress); }

    /// Replaces the source groups (stopping every sound). Refused (false, groups kept)
    /// when a size is below 1 or the sizes add up to more than sourceTotal().
    bool defineSourceGroups(const std::vector<int>& sizes);
    bool defineSourceGroups(const int* sizes, int total);

    /// Decodes the resource file into buffer id (see SVLoadAudioFileData); false when
    /// the file is missing or unreadable, which marks the slot failed.
    bool loadBuffer(int soundId, const std::string& filePath);
    /// Copies size bytes of PCM (OpenAL format, frequency in Hz) into buffer id, growing
    /// the table when id is beyond it. Takes the loading lock.
    bool loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq);
    bool unloadBuffer(int soundId);
    /// True only for a loaded slot.
    bool validateBufferId(int soundId) const;
    /// Length of a loaded buffer in seconds; −1 for an invalid id.
    float bufferDurationInSeconds(int soundId) const;
    int bufferSizeInBytes(int soundId) const;
    int bufferFrequencyInHertz(int soundId) const;
    /// Loads the requests on a worker thread, updating asynchLoadProgress and posting
    /// kSVN_AsynchLoadComplete from that thread when done. Batches run in calling order;
    /// releasing the engine stops its loader after the current file and joins it.
    void loadBuffersAsynchronously(const std::vector<Ref<SVBufferLoadRequest>>& loadRequests);

    /// Starts buffer soundId on a source of the group; answers the OpenAL source name,
    /// SV_PLAY_REFUSED or SV_NO_FREE_SOURCE.
    uint32_t playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    /// A source of the group held for the caller's own control (kept out of the round
    /// robin until the object is released), or nullptr; autoreleased.
    SVSoundSource* soundSourceForSound(int soundId, int sourceGroupId);

    void stopSound(uint32_t sourceId);
    void stopSourceGroup(int sourceGroupId);
    void stopAllSounds();

    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    /// While the flag is set (true) plays in the group are refused; setting it stops the group.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId) const;

    /// The listener gain, or the gain kept while muted.
    float masterGain() const;
    void setMasterGain(float gain);

    // Implements SVAudioInterruptProtocol.
    bool isMute() const override { return mute_; }
    void setMute(bool mute) override;
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

    /// Spare session fields: the audio manager sets the session up, and nothing sets these
    /// (category 0, not handled).
    uint32_t audioSessionCategory() const { return _audioSessionCategory; }
    bool handleAudioSession() const { return _handleAudioSession; }

    /// "<SVSoundEngine = 0x… | functioning = …, sources = …, buffers = …; group 0: …>",
    /// each source group as _dumpSourceGroupsInfo gives it.
    std::string description() const override;

protected:
    SVSoundEngine() = default;
    ~SVSoundEngine() override;

private:
    friend class SVSoundSource;
    friend class SVAsynchBufferLoader;

    struct _bufferInfo {
        uint32_t bufferId = 0;
        int32_t bufferState = 0;   // 0 empty, 1 loaded, 2 failed
        void* bufferData = nullptr;
        int32_t format = 0;
        int32_t sizeInBytes = 0;
        int32_t frequencyInHertz = 0;
    };
    struct _sourceInfo {
        bool usable = false;
        uint32_t sourceId = 0;
        uint32_t attachedBufferId = 0;
    };
    struct _sourceGroup {
        int32_t startIndex = 0;
        int32_t currentIndex = 0;
        int32_t totalSources = 0;
        bool enabled = false;          // set: plays refused
        bool nonInterruptible = false;
        std::vector<int32_t> sourceStatuses;   // (source index << 1) | lock bit
    };
    struct DeviceCloser { void operator()(ALCdevice_struct* device) const; };
    struct ContextDestroyer { void operator()(ALCcontext_struct* context) const; };

    bool _initOpenAL();
    void _generateBuffers(int startIndex, int endIndex);
    void _generateSources();
    bool _resizeBuffers(int increment);
    void _testGetGain();
    void _setUpSourceGroups(const int* definitions, int total);
    /// Stops every sound, then replaces the groups with sizes the caller has checked.
    void _redefineSourceGroups(const int* definitions, int total);
    void _freeSourceGroups();
    /// "group i: n sources from s, next c, h held[, non-interruptible][, refusing plays]" for
    /// each group, joined by "; ".
    std::string _dumpSourceGroupsInfo() const;
    int _getSourceIndexForSourceGroup(int sourceGroupId);
    void _lockSource(int sourceIndex, bool lock);
    bool _soundSourceAttachToBuffer(SVSoundSource* soundSource, int soundId);
    void _soundSourcePreRelease(SVSoundSource* soundSource);
    bool _validSourceGroup(int sourceGroupId) const;
    int _readError();

    std::vector<_bufferInfo> _buffers;
    _sourceInfo _sources[MaxSources];
    std::vector<_sourceGroup> _sourceGroups;
    std::unique_ptr<ALCdevice_struct, DeviceCloser> _device;
    std::unique_ptr<ALCcontext_struct, ContextDestroyer> _context;
    uint32_t _audioSessionCategory = 0;
    bool _handleAudioSession = false;
    float _preMuteGain = 1.0f;
    // Loads may run on a loader thread and grow the buffer table, so every access to it
    // takes this lock; recursive because a load unloads the slot it replaces.
    mutable std::recursive_mutex _mutexBufferLoad;
    std::mutex _mutexAsynchQueue;   // serialises loadBuffersAsynchronously callers
    // The newest loader; each joins the one before it, so joining this one joins them all
    // and no loader outlives the engine (they hold it unretained).
    std::thread _asynchLoader;
    std::atomic<bool> _asynchLoadCancelled{false};
    bool mute_ = false;
    bool enabled_ = false;
    int lastErrorCode_ = 0;
    bool functioning_ = false;
    std::atomic<float> asynchLoadProgress_{0.0f};
    bool getGainWorks_ = false;
    int sourceTotal_ = 0;
    int bufferTotal_ = 0;
};
