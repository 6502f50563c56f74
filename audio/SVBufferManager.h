#pragma once
// Gives each sound file a buffer id of the sound engine: loads a file into a free id
// the first time it is asked for, remembers the mapping, recycles the ids of released
// files. A file the loader refuses is remembered (VXFailedFiles) and not decoded again
// until it changes on disk; a missing file is looked for again, so it loads once it appears.
// One thread (the main thread in the game).

// STD
#include <string>
#include <unordered_map>
#include <vector>

// Vexel
#include "engine/base/VXFailedFiles.h"
#include "engine/base/VXObject.h"

class SVSoundEngine;

class SVBufferManager : public VXObject {
    VX_CLASS(SVBufferManager)

public:
    /// The engine is not retained: it outlives the manager.
    bool initWithEngine(SVSoundEngine* theSoundEngine);

    /// The id of filePath; unknown names are loaded when create is true. −1 when
    /// unknown and not created, or when loading failed.
    int bufferForFile(const std::string& filePath, bool create);
    /// Unloads the file's buffer and frees its id; unknown names do nothing.
    void releaseBufferForFile(const std::string& filePath);

    int nextBufferId() const { return nextBufferId_; }

protected:
    SVBufferManager() = default;

private:
    std::unordered_map<std::string, int> loadedBuffers;
    std::vector<int> freedBuffers;   // a stack
    VXFailedFiles failedFiles;
    SVSoundEngine* soundEngine = nullptr;
    int nextBufferId_ = 0;
};
