/*
 * Keeps one process-wide map from a font file name, exactly as asked, to its parsed configuration,
 * plus a record of full paths whose parse failed. A lookup first joins the purge registry, then
 * returns a cached entry, returns nullptr for a path that failures() still reports, or else parses
 * the file and stores either the configuration or the failure. Purging clears both stores
 * together.
 */
#include "engine/graphics/VXBMFontCache.h"

// STD
#include <string>
#include <unordered_map>

// Vexel
#include "engine/runtime/VXCacheRegistry.h"
#include "engine/graphics/VXBMFontConfiguration.h"
#include "engine/base/VXFailedFiles.h"
#include "engine/base/VXFileUtils.h"

namespace {

std::unordered_map<std::string, Ref<VXBMFontConfiguration>>& configurations() {
    // The 3 is only the initial bucket count; the map grows as fonts are added.
    static std::unordered_map<std::string, Ref<VXBMFontConfiguration>> cache(3);
    return cache;
}

VXFailedFiles& failures() {
    static VXFailedFiles failed;
    return failed;
}

}  // namespace

VXBMFontConfiguration* vxCachedFntConfiguration(const std::string& fntFile) {
    // Emptied at the director's end and on a memory warning alike.
    VXCacheRegistry::join(VXCachePurgeStage::TextureUsers, &vxPurgeCachedFntConfigurations,
                          &vxPurgeCachedFntConfigurations);
    auto& cache = configurations();
    if (auto found = cache.find(fntFile); found != cache.end()) return found->second.get();
    // A hit returns before this point, so only misses pay for resolving the path.
    const std::string fullPath = VXFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    if (failures().contains(fullPath)) return nullptr;
    VXBMFontConfiguration* configuration = VXBMFontConfiguration::configurationWithFNTFile(fntFile);
    // Only a successful parse is cached, under the name as given; a failure is recorded under the
    // full path, so any name that resolves to that path also skips it.
    if (configuration)
        cache.emplace(fntFile, configuration);
    else
        failures().add(fullPath);
    return configuration;
}

void vxPurgeCachedFntConfigurations() {
    configurations().clear();
    failures().clear();
}
