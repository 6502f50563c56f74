/*
 * Keeps the registered caches in one vector for the life of the process; purgeAll walks it once
 * per stage, in stage order, and trimAll walks it once, skipping members without a trim.
 */
#include "engine/runtime/VXCacheRegistry.h"

// STD
#include <vector>

namespace {

struct Member {
    VXCachePurgeStage stage;
    VXCacheRegistry::Purge purge;
    VXCacheRegistry::Purge trim;
};

// Never purged itself: a plain function-local static.
std::vector<Member>& members() {
    static std::vector<Member> joined;
    return joined;
}

}  // namespace

void VXCacheRegistry::join(VXCachePurgeStage stage, Purge purge, Purge trim) {
    // Duplicates are found by the purge pointer alone, so a second join with another stage or trim
    // is dropped.
    for (const Member& member : members())
        if (member.purge == purge) return;
    members().push_back({stage, purge, trim});
}

void VXCacheRegistry::purgeAll() {
    for (VXCachePurgeStage stage : {VXCachePurgeStage::TextureUsers, VXCachePurgeStage::Textures})
        for (const Member& member : members())
            if (member.stage == stage) member.purge();
}

void VXCacheRegistry::trimAll() {
    for (const Member& member : members())
        if (member.trim) member.trim();
}
