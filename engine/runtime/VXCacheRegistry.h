#pragma once
// The caches of the floors above the runtime (textures, sprite frames, animations, fonts,
// text pages), which the director empties without naming them: each joins here on first
// use. The director's end purges every member, the caches that hold textures before the
// texture cache, so textures go with their last holder while the context is current; its
// purgeCachedData (a memory warning) trims the members that can let go of what they can
// load again. Members stay for the process: a purged cache is remade by its next use.
// Main thread only.

/// When a member is purged at the director's end; members of one stage go in joining order.
enum class VXCachePurgeStage {
    TextureUsers,  ///< caches of objects that hold textures
    Textures,      ///< the texture cache itself
};

class VXCacheRegistry {
public:
    using Purge = void (*)();

    /// Adds a cache; joining again with the same purge does nothing. trim may be null.
    static void join(VXCachePurgeStage stage, Purge purge, Purge trim = nullptr);
    /// Empties every member, stage by stage.
    static void purgeAll();
    /// Runs every member's trim, in joining order.
    static void trimAll();
};
