#pragma once
// The work of SVSoundEngine::loadBuffersAsynchronously: loads each request in order on
// the calling (worker) thread, advancing the engine's progress by 1/n per request,
// failed or not, then sets it to 1 and posts kSVN_AsynchLoadComplete from that thread.

// STD
#include <vector>

// Sonavel
#include "audio/SVBufferLoadRequest.h"
#include "audio/SVSoundEngine.h"

class SVAsynchBufferLoader : public VXObject {
    VX_CLASS(SVAsynchBufferLoader)

public:
    /// Retains the requests and the engine until the loader is released.
    bool init(const std::vector<Ref<SVBufferLoadRequest>>& loadRequests, SVSoundEngine* soundEngine);
    /// Runs the loads; call on the worker thread.
    void main();

protected:
    SVAsynchBufferLoader() = default;

private:
    std::vector<Ref<SVBufferLoadRequest>> _loadRequests;
    Ref<SVSoundEngine> _soundEngine;
};
