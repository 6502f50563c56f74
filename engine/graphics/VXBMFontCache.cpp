#include "engine/graphics/VXBMFontCache.h"

// STD
#include <string>
#include <unordered_map>

// Vexel
#include "engine/graphics/VXBMFontConfiguration.h"

namespace {

std::unordered_map<std::string, Ref<VXBMFontConfiguration>>& configurations() {
    static std::unordered_map<std::string, Ref<VXBMFontConfiguration>> cache(3);
    return cache;
}

}  // namespace

VXBMFontConfiguration* vxCachedFntConfiguration(const std::string& fntFile) {
    auto& cache = configurations();
    if (auto found = cache.find(fntFile); found != cache.end()) return found->second.get();
    VXBMFontConfiguration* configuration = VXBMFontConfiguration::configurationWithFNTFile(fntFile);
    if (configuration) cache.emplace(fntFile, configuration);
    return configuration;
}

void vxPurgeCachedFntConfigurations() { configurations().clear(); }
