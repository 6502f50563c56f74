/*
 * Maps file paths to sound-engine buffer ids: it loads a file on its first lookup, hands out
 * released ids before new ones, and remembers files that failed while the engine was working so
 * they are not loaded again.
 */
#include "audio/SVBufferManager.h"

// Sonavel
#include "audio/SVSoundEngine.h"
#include "audio/SVUtilities.h"

bool SVBufferManager::initWithEngine(SVSoundEngine* theSoundEngine) {
    soundEngine = theSoundEngine;
    loadedBuffers.reserve(64);
    return true;
}

int SVBufferManager::bufferForFile(const std::string& filePath, bool create) {
    if (auto found = loadedBuffers.find(filePath); found != loadedBuffers.end()) return found->second;
    if (!create) return -1;
    const std::string fullPath = SVUtilities::fullPathFromRelativePath(filePath);
    // Successes are keyed by the path as given, failures by the resolved full path.
    if (failedFiles.contains(fullPath)) return -1;
    int soundId;
    if (!freedBuffers.empty()) {
        soundId = freedBuffers.back();
        // Last freed, first reused: releasing ids 3 then 5 makes the next load take 5.
        freedBuffers.pop_back();
    } else {
        soundId = nextBufferId_++;
    }
    if (!soundEngine->loadBuffer(soundId, filePath)) {
        freedBuffers.push_back(soundId);
        // Without a device every load fails, whatever the file.
        if (soundEngine->functioning()) failedFiles.add(fullPath);
        return -1;
    }
    loadedBuffers.emplace(filePath, soundId);
    return soundId;
}

void SVBufferManager::releaseBufferForFile(const std::string& filePath) {
    const int soundId = bufferForFile(filePath, false);
    if (soundId == -1) return;
    soundEngine->unloadBuffer(soundId);
    loadedBuffers.erase(filePath);
    freedBuffers.push_back(soundId);
}
