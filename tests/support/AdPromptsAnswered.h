#pragma once
// A returning player's ad state in a data directory: the tracking prompt answered and a
// full-screen ad just seen, so a launch there shows neither within twenty minutes (either
// would swallow every scripted tap). Header only: the benchmarks use it too.

// STD
#include <cstdint>
#include <string>

// Platform
#include "platform/UserDefaults.h"
#include "platform/services/TrackingPermissionService.h"

// Glintor
#include "game/services/AdManager.h"

/// Leaves the user defaults pointing at dataDirectory.
inline void answerAdPrompts(const std::string& dataDirectory) {
    platform::UserDefaults::setDirectory(dataDirectory);
    platform::UserDefaults& defaults = platform::UserDefaults::shared();
    defaults.setInteger(int64_t(platform::TrackingAuthorizationStatus::Denied),
                        platform::TrackingPermissionService::kStatusKey);
    defaults.setDouble(AdManager::systemTime(), AdManager::kNextTimeKey);
}
