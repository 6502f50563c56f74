#pragma once
// The process-wide store of textures by file: each image file is decoded and uploaded
// once and shared. PNG and JPEG go through the platform decoder, ".pvr", ".pvr.gz" and
// ".pvr.vxz" through the PVR reader.
//
// Asynchronous loads decode the file on one worker thread (in queue order, one at a
// time) and upload on the director's thread through the main run loop, then call back
// there. So no second GL context is needed, and a load always calls back while the
// cache lives: with nullptr when the file cannot be read. Loads of a key already cached
// or already in flight share one texture.
//
// Nothing in flight keeps the cache alive: releasing it (on the director's thread) stops
// and joins the worker, and the loads it had not delivered never call back; their
// callbacks go with it. So a purged cache never hands out a texture it no longer owns.
//
// A file that cannot be decoded is remembered (VXFailedFiles) and answered as unreadable,
// without a second decode or log line, until it changes on disk or removeAllTextures.
//
// The dictionary is guarded by a mutex, so lookups are safe from any thread.

// STD
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/base/VXFailedFiles.h"
#include "engine/base/VXObject.h"
#include "engine/base/VXSelector.h"
#include "platform/MainThreadLink.h"

class VXTextureCache : public VXObject {
    VX_CLASS(VXTextureCache)

public:
    using Callback = std::function<void(VXTexture2D*)>;

    static VXTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();
    bool init();

    /// The cached texture of a file, else decoded and uploaded now; nullptr when unreadable.
    VXTexture2D* addImage(const std::string& fileImage);
    VXTexture2D* addPVRImage(const std::string& path);
    /// Cached under key when key is not empty (a texture already there is answered).
    VXTexture2D* addCGImage(const platform::CGImage* image, const std::string& key);
    /// Calls selector on target with the texture on the director's thread (at once on a hit).
    template <class T>
    void addImageAsync(const std::string& path, T* target, VXSelector<VXTexture2D*> selector) {
        Ref<VXObject> keep(target);
        addImageAsync(path, [keep, target, selector](VXTexture2D* texture) { selector(target, texture); });
    }
    /// Calls block with the texture (or nullptr) on the director's thread; at once on a hit.
    void addImageAsync(const std::string& path, Callback block);

    /// nullptr when the key is not cached.
    VXTexture2D* textureForKey(const std::string& key) const;
    /// Drops every texture and forgets the files that failed.
    void removeAllTextures();
    /// Drops every texture the cache alone holds.
    void removeUnusedTextures();
    void removeTexture(VXTexture2D* texture);
    void removeTextureForKey(const std::string& key);
    /// Logs one line per texture and a total.
    void dumpCachedTextureInfo() const;

    std::string description() const override;

protected:
    VXTextureCache() = default;
    ~VXTextureCache() override;

private:
    /// One asynchronous load: resolved on the caller's thread, decoded on the worker.
    struct PendingLoad {
        std::string key;
        std::string fullPath;
        int32_t resolutionType = 0;
    };
    void workerLoop();
    /// On the director's thread: makes (or finds) the texture and calls everyone waiting for key.
    void finishLoad(const PendingLoad& load, std::optional<platform::CGImage> image);
    VXTexture2D* storeTexture(const std::string& key, VXTexture2D* texture);
    static std::string keyForPath(const std::string& path);

    mutable std::mutex _dictMutex;
    std::map<std::string, Ref<VXTexture2D>> _textures;
    VXFailedFiles _failedFiles;

    // Asynchronous loading: one worker, a queue of keys, the callbacks waiting per key.
    std::mutex _loadMutex;
    std::condition_variable _loadWake;
    std::deque<PendingLoad> _loadQueue;
    std::map<std::string, std::vector<Callback>> _waiting;
    bool _stopping = false;
    uint32_t _maxDimension = 0;
    std::thread _worker;
    /// The worker's way back: decoded images reach the cache only while it lives.
    platform::MainThreadLink<VXTextureCache> _link{this};
};
