#pragma once
// One file to load into one buffer id of the sound engine, asynchronously.

// STD
#include <string>

// Vexel
#include "engine/base/VXObject.h"

class SVBufferLoadRequest : public VXObject {
    VX_CLASS(SVBufferLoadRequest)

public:
    static SVBufferLoadRequest* requestWith(int soundId, const std::string& filePath);
    bool init(int soundId, const std::string& filePath);

    int soundId() const { return soundId_; }
    const std::string& filePath() const { return filePath_; }

protected:
    SVBufferLoadRequest() = default;

private:
    std::string filePath_;
    int soundId_ = -1;
};
