/*
 * Maps standardized paths to shared textures under _dictMutex. Textures are decoded and uploaded
 * synchronously in addImage, or through one worker thread in addImageAsync. An asynchronous load
 * is resolved on the caller's thread, queued under _loadMutex and decoded on the worker. It is
 * then handed through _link to finishLoad on the main thread, which makes the texture and calls
 * every callback waiting on that key. Files that fail are recorded in _failedFiles and are refused
 * before any further decode.
 */
#include "engine/graphics/VXTextureCache.h"

// STD
#include <algorithm>
#include <cstdio>

// Vexel
#include "engine/base/VXConfiguration.h"
#include "engine/base/VXFileUtils.h"
#include "engine/base/VXSharedInstance.h"
#include "engine/runtime/VXCacheRegistry.h"
#include "engine/runtime/VXDirector.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"

namespace {

bool isPVRPath(std::string path) {
    // Compares on a lowercase copy (the parameter is taken by value), so "Hero.PVR.GZ" matches.
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* suffix : {".pvr", ".pvr.gz", ".pvr.vxz"})
        if (path.ends_with(suffix)) return true;
    return false;
}

}  // namespace

VXTextureCache* VXTextureCache::sharedTextureCache() { return VXSharedInstance<VXTextureCache>::get(); }

void VXTextureCache::purgeSharedTextureCache() { VXSharedInstance<VXTextureCache>::purge(); }

bool VXTextureCache::init() {
    VXCacheRegistry::join(VXCachePurgeStage::Textures, &VXTextureCache::purgeSharedTextureCache, [] {
        // Textures are freed only while the director's view holds the context.
        VXTextureCache* cache = VXSharedInstance<VXTextureCache>::current();
        if (cache && VXDirector::sharedDirector()->view()) cache->removeUnusedTextures();
    });
    return true;
}

VXTextureCache::~VXTextureCache() {
    {
        std::lock_guard lock(_loadMutex);
        // Set under the lock, so the worker, which waits on the same mutex, cannot miss it between
        // its check and its sleep.
        _stopping = true;
    }
    _loadWake.notify_all();
    // The worker returns as soon as it sees _stopping, so loads still queued are dropped without
    // being decoded.
    if (_worker.joinable()) _worker.join();
}

std::string VXTextureCache::keyForPath(const std::string& path) {
    return VXFileUtils::sharedFileUtils()->standarizePath(path);
}

VXTexture2D* VXTextureCache::storeTexture(const std::string& key, VXTexture2D* texture) {
    std::lock_guard lock(_dictMutex);
    // try_emplace keeps any entry already stored under the key. When two loads race, the first
    // texture stored stays, and the caller's copy is released by its Ref. The stored texture is
    // what gets answered.
    auto [slot, inserted] = _textures.try_emplace(key, texture);
    return slot->second.get();
}

VXTexture2D* VXTextureCache::textureForKey(const std::string& key) const {
    std::lock_guard lock(_dictMutex);
    auto found = _textures.find(key);
    return found == _textures.end() ? nullptr : found->second.get();
}

VXTexture2D* VXTextureCache::addImage(const std::string& fileImage) {
    const std::string key = keyForPath(fileImage);
    if (VXTexture2D* cached = textureForKey(key)) return cached;
    int32_t resolutionType = 0;
    // Resolves the file and the resolution type it was found for. The key, not the full path,
    // stays the dictionary key.
    const std::string fullPath = VXFileUtils::sharedFileUtils()->fullPathForFilename(key, &resolutionType);
    // An unresolved name, or a file recorded as failed, answers nullptr with no decode.
    if (fullPath.empty() || _failedFiles.contains(fullPath)) return nullptr;
    if (isPVRPath(fullPath)) return addPVRImage(key);
    // A negative maximum from the configuration is clamped to 0.
    const auto maxSize = uint32_t(std::max(0, VXConfiguration::sharedConfiguration()->maxTextureSize()));
    auto image = platform::decodeImageFile(fullPath, maxSize);
    Ref<VXTexture2D> texture;
    if (image) texture = vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithCGImage(&*image, resolutionType); });
    if (!texture) {
        // Logged only when decoding worked but the texture could not be made; both failure cases
        // are recorded as failed.
        if (image) logLine("VXTextureCache: cannot make a texture of '%s'", fullPath.c_str());
        _failedFiles.add(fullPath);
        return nullptr;
    }
    return storeTexture(key, texture);
}

VXTexture2D* VXTextureCache::addPVRImage(const std::string& path) {
    const std::string key = keyForPath(path);
    if (VXTexture2D* cached = textureForKey(key)) return cached;
    const std::string fullPath = VXFileUtils::sharedFileUtils()->fullPathForFilename(key);
    // initWithPVRFile resolves the name itself; fullPath only serves as the key of the failed-file
    // record.
    if (_failedFiles.contains(fullPath)) return nullptr;
    Ref<VXTexture2D> texture = vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithPVRFile(key); });
    if (texture) return storeTexture(key, texture);
    _failedFiles.add(fullPath);
    return nullptr;
}

VXTexture2D* VXTextureCache::addCGImage(const platform::CGImage* image, const std::string& key) {
    if (!key.empty())
        if (VXTexture2D* cached = textureForKey(key)) return cached;
    Ref<VXTexture2D> texture = vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithCGImage(image, 0); });
    if (!texture) return nullptr;
    // Without a key the texture is not cached. The extra retain outlives the Ref at return, and
    // autorelease hands that reference to the pool, so the caller gets a live texture it does not
    // own.
    if (key.empty()) {
        texture->retain();
        return static_cast<VXTexture2D*>(texture->autorelease());
    }
    return storeTexture(key, texture);
}

void VXTextureCache::addImageAsync(const std::string& path, Callback block) {
    const std::string key = keyForPath(path);
    if (VXTexture2D* cached = textureForKey(key)) {
        // A hit calls back at once, on the calling thread.
        block(cached);
        return;
    }
    PendingLoad load{key, "", 0};
    load.fullPath = VXFileUtils::sharedFileUtils()->fullPathForFilename(key, &load.resolutionType);
    if (_failedFiles.contains(load.fullPath)) {
        block(nullptr);
        return;
    }
    std::lock_guard lock(_loadMutex);
    // first is true only when no load of the key is in flight. A second call for "a.png" before
    // the first finishes only appends its block, and finishLoad calls both.
    auto [waiting, first] = _waiting.try_emplace(key);
    waiting->second.push_back(std::move(block));
    if (!first) return;  // already in flight: this caller shares its texture
    _loadQueue.push_back(std::move(load));
    // The worker starts with the first queued load. The maximum size is read here, on the caller's
    // thread, and is kept for every later decode.
    if (!_worker.joinable()) {
        _maxDimension = uint32_t(std::max(0, VXConfiguration::sharedConfiguration()->maxTextureSize()));
        platform::RunLoop::main();  // made here, on the main thread, before the worker posts to it
        _worker = std::thread([this] { workerLoop(); });
    }
    _loadWake.notify_one();
}

void VXTextureCache::workerLoop() {
    for (;;) {
        PendingLoad load;
        {
            std::unique_lock lock(_loadMutex);
            // Stopping wins even when loads are queued.
            _loadWake.wait(lock, [this] { return _stopping || !_loadQueue.empty(); });
            if (_stopping) return;
            load = std::move(_loadQueue.front());
            _loadQueue.pop_front();
        }
        // PVR files need GL all the way through: they are read on the director's thread.
        std::optional<platform::CGImage> image;
        if (!load.fullPath.empty() && !isPVRPath(load.fullPath))
            image = platform::decodeImageFile(load.fullPath, _maxDimension);
        _link.post([load = std::move(load), image = std::move(image)](VXTextureCache& cache) mutable {
            cache.finishLoad(load, std::move(image));
        });
    }
}

void VXTextureCache::finishLoad(const PendingLoad& load, std::optional<platform::CGImage> image) {
    // Checked again, because addImage may have stored the same key while the worker was decoding.
    VXTexture2D* texture = textureForKey(load.key);
    if (!texture && image) {
        Ref<VXTexture2D> made =
            vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithCGImage(&*image, load.resolutionType); });
        // storeTexture may answer a texture stored earlier under the key, and then made is
        // released.
        if (made) texture = storeTexture(load.key, made);
    } else if (!texture && !load.fullPath.empty() && isPVRPath(load.fullPath)) {
        texture = addPVRImage(load.key);
    }
    std::vector<Callback> callbacks;
    {
        std::lock_guard lock(_loadMutex);
        // The waiting list is taken and erased under the lock, so a later addImageAsync for this
        // key starts a fresh load. The callbacks then run outside the lock, where they may call
        // addImageAsync again without blocking on _loadMutex.
        callbacks = std::move(_waiting[load.key]);
        _waiting.erase(load.key);
    }
    if (!texture) {
        logLine("VXTextureCache: asynchronous load of '%s' failed", load.key.c_str());
        // Recorded so that later loads of this path answer nullptr without being queued.
        _failedFiles.add(load.fullPath);
    }
    for (Callback& callback : callbacks) callback(texture);
}

void VXTextureCache::removeAllTextures() {
    // Forgetting the failed files lets them be tried again.
    _failedFiles.clear();
    std::lock_guard lock(_dictMutex);
    _textures.clear();
}

void VXTextureCache::removeUnusedTextures() {
    // Released outside the lock: a texture's destructor must not run under it.
    std::vector<Ref<VXTexture2D>> dropped;
    {
        std::lock_guard lock(_dictMutex);
        for (auto it = _textures.begin(); it != _textures.end();) {
            // A count of 1 means the dictionary's Ref is the only holder.
            if (it->second->retainCount() == 1) {
                // Moved into dropped, which is destroyed after the lock's scope ends, so the
                // texture destructors run unlocked.
                dropped.push_back(std::move(it->second));
                it = _textures.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void VXTextureCache::removeTexture(VXTexture2D* texture) {
    if (!texture) return;
    // keep is made before the lock, so the lock is released first and the dictionary's reference
    // drops outside it. Every key mapped to this texture is erased.
    Ref<VXTexture2D> keep(texture);
    std::lock_guard lock(_dictMutex);
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void VXTextureCache::removeTextureForKey(const std::string& key) {
    // Declared before the lock, so the removed texture is released after the lock is.
    Ref<VXTexture2D> dropped;
    std::lock_guard lock(_dictMutex);
    if (auto found = _textures.find(key); found != _textures.end()) {
        dropped = std::move(found->second);
        _textures.erase(found);
    }
}

void VXTextureCache::dumpCachedTextureInfo() const {
    std::lock_guard lock(_dictMutex);
    uint64_t count = 0, totalBytes = 0;
    for (const auto& [key, texture] : _textures) {
        const uint64_t bpp = texture->bitsPerPixelForFormat();
        // A 256 × 256 texture at 32 bits per pixel is 262144 bytes, logged as 256 KB.
        const uint64_t bytes = texture->pixelsWide() * texture->pixelsHigh() * bpp / 8;
        totalBytes += bytes;
        ++count;
        logLine("Vexel: \"%s\"\trc=%lu\tid=%lu\t%lu x %lu\t@ %ld bpp =>\t%lu KB", key.c_str(),
                static_cast<unsigned long>(texture->retainCount()), static_cast<unsigned long>(texture->name()),
                static_cast<unsigned long>(texture->pixelsWide()), static_cast<unsigned long>(texture->pixelsHigh()),
                static_cast<long>(bpp), static_cast<unsigned long>(bytes / 1024));
    }
    logLine("Vexel: VXTextureCache dumpDebugInfo:\t%ld textures,\tfor %lu KB (%.2f MB)", static_cast<long>(count),
            static_cast<unsigned long>(totalBytes / 1024), totalBytes / (1024.0 * 1024.0));
}

std::string VXTextureCache::description() const {
    std::lock_guard lock(_dictMutex);
    std::string keys = "(";
    // For the first key only "(" has been appended (size 1), so it gets no separator, giving "(a,
    // b)".
    for (const auto& entry : _textures) keys += (keys.size() > 1 ? ", " : "") + entry.first;
    keys += ")";
    char head[96];
    std::snprintf(head, sizeof head, "<%s = %p | num of textures =  %lu | keys: ", className(),
                  static_cast<const void*>(this), static_cast<unsigned long>(_textures.size()));
    // snprintf cuts head to 96 bytes if the class name is long; the key list is appended whole.
    return head + keys + ">";
}
