/*
 * Drives a batch of buffer loads through the sound engine it was handed, reporting progress by
 * writing the engine's progress value and checking the engine's cancel flag between loads.
 */
#include "audio/SVAsynchBufferLoader.h"

// Platform
#include "platform/NotificationCenter.h"

// Vexel
#include "engine/base/VXAutoreleasePool.h"

bool SVAsynchBufferLoader::init(const std::vector<Ref<SVBufferLoadRequest>>& loadRequests, SVSoundEngine* soundEngine) {
    _loadRequests = loadRequests;
    _soundEngine = soundEngine;
    return true;
}

void SVAsynchBufferLoader::main() {
    VXAutoreleasePool pool;
    _soundEngine->setAsynchLoadProgress(0.0f);
    // Four requests add 0.25 each; an empty list skips the loop and jumps from 0 to 1.
    const float step = _loadRequests.empty() ? 0.0f : 1.0f / float(_loadRequests.size());
    for (const Ref<SVBufferLoadRequest>& request : _loadRequests) {
        if (_soundEngine->_asynchLoadCancelled) return;
        _soundEngine->loadBuffer(request->soundId(), request->filePath());
        _soundEngine->setAsynchLoadProgress(_soundEngine->asynchLoadProgress() + step);
    }
    if (_soundEngine->_asynchLoadCancelled) return;
    _soundEngine->setAsynchLoadProgress(1.0f);
    platform::NotificationCenter::defaultCenter().postNotification(kSVN_AsynchLoadComplete);
}
