#pragma once
// The process-wide cache of bitmap-font configurations, keyed by the file name exactly
// as asked (two names of one file are two entries). A file that fails is remembered as
// failed until it changes on disk or the cache is purged; a missing file is looked for
// again at every request. Main thread only.

// STD
#include <string>

class VXBMFontConfiguration;

/// The cached configuration of fntFile, read on a miss; nullptr when it cannot be read.
VXBMFontConfiguration* vxCachedFntConfiguration(const std::string& fntFile);
/// Drops every cached configuration and failure; labels keep the ones they hold.
void vxPurgeCachedFntConfigurations();
