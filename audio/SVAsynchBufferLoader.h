#pragma once
// The work of SVSoundEngine::loadBuffersAsynchronously: loads each request in order on
// the calling (worker) thread, advancing the engine's progress by 1/n per request,
// failed or not, then sets it to 1 and posts kSVN_AsynchLoadComplete from that thread.
// When the engine is going it stops after the current request and posts nothing.

// STD
#include <vector>

// Sonavel
#include "audio/SVBufferLoadRequest.h"
#include "audio/SVSoundEngine.h"

class SVAsynchBufferLoader : public VXObject {
    VX_CLASS(SVAsynchBufferLoader)

public:
    /// Retains the requests; the engine joins the loader's thread before it goes.
    bool init(const std::vector<Ref<SVBufferLoadRequest>>& loadRequests, SVSoundEngine* soundEngine);
    /// Runs the loads; call on the worker thread.
    void main();

protected:
    SVAsynchBufferLoader() = default;

private:
    std::vector<Ref<SVBufferLoadRequest>> _loadRequests;
    SVSoundEngine* _soundEngine = nullptr;  // not retained: see init
};
