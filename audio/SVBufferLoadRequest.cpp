/*
 * Holds the sound id and file path that the asynchronous buffer loader passes to the engine's
 * loadBuffer.
 */
#include "audio/SVBufferLoadRequest.h"

SVBufferLoadRequest* SVBufferLoadRequest::requestWith(int soundId, const std::string& filePath) {
    return vxCreate<SVBufferLoadRequest>([&](SVBufferLoadRequest& r) { return r.init(soundId, filePath); });
}

bool SVBufferLoadRequest::init(int soundId, const std::string& filePath) {
    soundId_ = soundId;
    filePath_ = filePath;
    return true;
}
