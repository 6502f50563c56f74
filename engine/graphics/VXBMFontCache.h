#pragma once
// The process-wide cache of bitmap-font configurations, keyed by the file name exactly
// as asked (two names of one file are two entries). A file that fails is not
// remembered, so it is read again at the next request. Main thread only.

// STD
#include <string>

class VXBMFontConfiguration;

/// The cached configuration of fntFile, read on a miss; nullptr when it cannot be read.
VXBMFontConfiguration* vxCachedFntConfiguration(const std::string& fntFile);
/// Drops every cached configuration; labels keep the ones they hold.
void vxPurgeCachedFntConfigurations();
