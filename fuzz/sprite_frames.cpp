// Sprite-frame sheets: the frames of a sheet, each made into a sprite and drawn.

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/base/VXAutoreleasePool.h"
#include "fuzz/support/FuzzSupport.h"

// Platform
#include "platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    if (!fuzzMakeGLCurrent()) return 0;
    VXAutoreleasePool pool;
    fuzzWriteFile("input.plist", data, size);
    VXSpriteFrameCache* cache = VXSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("input.plist");
    const platform::PropertyList sheet = platform::PropertyList::fromMemory(data, size, "sheet");
    for (const std::string& name : sheet["frames"].keys()) {
        if (VXSprite* sprite = VXSprite::spriteWithSpriteFrameName(name)) {
            sprite->setFlipX(true);
            sprite->visit();
        }
    }
    // The same file name holds the next input: forget this sheet.
    VXSpriteFrameCache::purgeSharedSpriteFrameCache();
    return 0;
}
