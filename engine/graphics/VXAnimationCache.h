#pragma once
// The shared store of animations by name, also read from animation property lists
// (formats 1 and 2), which first load the sprite sheets they name into the shared
// sprite-frame cache. Unknown frame names and missing keys are skipped. Director's thread.

// STD
#include <string>
#include <unordered_map>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/PropertyList.h"

class VXAnimation;

class VXAnimationCache : public VXObject {
    VX_CLASS(VXAnimationCache)

public:
    /// Created on first use.
    static VXAnimationCache* sharedAnimationCache();
    /// Releases the shared cache (the director does so when it ends).
    static void purgeSharedAnimationCache();
    bool init();

    /// Replaces any animation of that name (retained).
    void addAnimation(VXAnimation* animation, const std::string& name);
    void removeAnimationByName(const std::string& name);
    /// nullptr when absent.
    VXAnimation* animationByName(const std::string& name) const;

    /// The list at the file utilities' full path of plist; a missing file adds nothing.
    void addAnimationsWithFile(const std::string& plist);
    void addAnimationsWithDictionary(const platform::PropertyList& dictionary);
    /// Readers of an "animations" dictionary of each format.
    void parseVersion1(const platform::PropertyList& animations);
    void parseVersion2(const platform::PropertyList& animations);

    uint64_t animationCount() const { return _animations.size(); }

    /// "<VXAnimationCache = 0x… | num of animations =  N>"
    std::string description() const override;

protected:
    VXAnimationCache() = default;

private:
    std::unordered_map<std::string, Ref<VXAnimation>> _animations;
};
