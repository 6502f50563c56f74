/*
 * Holds named animations in a map and fills it either one by one or from a property list.
 * addAnimationsWithFile resolves the path and reads the file, and addAnimationsWithDictionary
 * loads the named sprite sheets and picks a reader by format. Each reader looks its frames up by
 * name in the shared sprite-frame cache, then stores the result under the animation's key.
 */
#include "engine/graphics/VXAnimationCache.h"

// STD
#include <cstdio>
#include <vector>

// Vexel
#include "engine/runtime/VXCacheRegistry.h"
#include "engine/graphics/VXAnimation.h"
#include "engine/graphics/VXAnimationFrame.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/base/VXFileUtils.h"
#include "engine/base/VXSharedInstance.h"
#include "platform/Log.h"

using platform::PropertyList;

VXAnimationCache* VXAnimationCache::sharedAnimationCache() { return VXSharedInstance<VXAnimationCache>::get(); }

void VXAnimationCache::purgeSharedAnimationCache() { VXSharedInstance<VXAnimationCache>::purge(); }

bool VXAnimationCache::init() {
    // Registered at the cache registry's texture-user stage, so the registry can release this
    // shared cache.
    VXCacheRegistry::join(VXCachePurgeStage::TextureUsers, &VXAnimationCache::purgeSharedAnimationCache);
    _animations.reserve(20);
    return true;
}

// operator[] creates or overwrites the slot, so a second add under the same name replaces the
// first.
void VXAnimationCache::addAnimation(VXAnimation* animation, const std::string& name) { _animations[name] = animation; }

void VXAnimationCache::removeAnimationByName(const std::string& name) { _animations.erase(name); }

VXAnimation* VXAnimationCache::animationByName(const std::string& name) const {
    auto found = _animations.find(name);
    return found != _animations.end() ? found->second.get() : nullptr;
}

void VXAnimationCache::addAnimationsWithFile(const std::string& plist) {
    const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    if (path.empty()) {
        logLine("VXAnimationCache: cannot find '%s'", plist.c_str());
        return;
    }
    addAnimationsWithDictionary(PropertyList::fromFile(path));
}

void VXAnimationCache::addAnimationsWithDictionary(const PropertyList& dictionary) {
    const PropertyList& animations = dictionary["animations"];
    // Without an animations dictionary nothing happens, not even the loading of sprite sheets.
    if (animations.isNone()) return;
    const PropertyList& properties = dictionary["properties"];
    // A list without properties is read as format 1.
    const int64_t format = properties.isNone() ? 1 : properties["format"].asInteger();
    const PropertyList& sheets = properties["spritesheets"];
    // The sheets load before parsing so that the frame names they define resolve; a format other
    // than 1 or 2 loads the sheets and stores no animation.
    for (size_t i = 0; i < sheets.size(); ++i)
        VXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheets[i].asString());
    if (format == 1)
        parseVersion1(animations);
    else if (format == 2)
        parseVersion2(animations);
}

void VXAnimationCache::parseVersion1(const PropertyList& animations) {
    VXSpriteFrameCache* frameCache = VXSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& name : animations.keys()) {
        const PropertyList& animation = animations[name];
        const PropertyList& frameNames = animation["frames"];
        if (frameNames.isNone()) continue;
        std::vector<VXAnimationFrame*> frames;
        frames.reserve(frameNames.size());
        for (size_t i = 0; i < frameNames.size(); ++i) {
            if (VXSpriteFrame* spriteFrame = frameCache->spriteFrameByName(frameNames[i].asString()))
                frames.push_back(VXAnimationFrame::frameWithSpriteFrame(spriteFrame, 1, {}));
        }
        if (frames.empty()) continue;
        // Each frame counts one unit with loops 1, so the file's delay is seconds per frame.
        // Frames absent from the cache are dropped, and an animation left with none is not stored.
        addAnimation(VXAnimation::animationWithAnimationFrames(frames, float(animation["delay"].asReal()), 1), name);
    }
}

void VXAnimationCache::parseVersion2(const PropertyList& animations) {
    VXSpriteFrameCache* frameCache = VXSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& name : animations.keys()) {
        const PropertyList& animation = animations[name];
        const PropertyList& entries = animation["frames"];
        if (entries.isNone()) continue;
        std::vector<VXAnimationFrame*> frames;
        frames.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const PropertyList& entry = entries[i];
            VXSpriteFrame* spriteFrame = frameCache->spriteFrameByName(entry["spriteframe"].asString());
            // An unknown sprite frame drops just that entry, and the animation is stored even when
            // every entry was dropped.
            if (!spriteFrame) continue;
            // The entry's notification dictionary becomes the frame's user info.
            frames.push_back(VXAnimationFrame::frameWithSpriteFrame(spriteFrame, float(entry["delayUnits"].asReal()),
                                                                    entry["notification"]));
        }
        VXAnimation* built = VXAnimation::animationWithAnimationFrames(
            frames, float(animation["delayPerUnit"].asReal()), uint64_t(animation["loops"].asInteger(1)));
        built->setRestoreOriginalFrame(animation["restoreOriginalFrame"].asBool());
        addAnimation(built, name);
    }
}

std::string VXAnimationCache::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | num of animations =  %zu>", className(), static_cast<const void*>(this),
                  _animations.size());
    return text;
}
