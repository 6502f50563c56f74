/*
 * Serves a fixed table of six profiles. all() views the table, and named() scans it for an exact,
 * case-sensitive match and returns a copy.
 */
#include "platform/DeviceProfile.h"

// STD
#include <array>

namespace platform {
namespace {

// The order matters: defaultProfile() takes index 2, tall-phone, so an entry inserted before it
// changes the default.
constexpr std::array<DeviceProfile, 6> kProfiles{{
    {"phone", {320, 480}, 1, DeviceIdiom::Phone},
    {"phone-retina", {320, 480}, 2, DeviceIdiom::Phone},
    {"tall-phone", {375, 667}, 2, DeviceIdiom::Phone},
    {"long-phone", {375, 812}, 3, DeviceIdiom::Phone},
    {"tablet", {768, 1024}, 1, DeviceIdiom::Tablet},
    {"tablet-retina", {768, 1024}, 2, DeviceIdiom::Tablet},
}};

}  // namespace

std::span<const DeviceProfile> DeviceProfile::all() { return kProfiles; }

std::optional<DeviceProfile> DeviceProfile::named(std::string_view name) {
    for (const DeviceProfile& profile : kProfiles)
        if (profile.name == name) return profile;
    // An unknown name, or one differing only in case, answers nothing.
    return std::nullopt;
}

const DeviceProfile& DeviceProfile::defaultProfile() { return kProfiles[2]; }

}  // namespace platform
