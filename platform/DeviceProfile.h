#pragma once
// The devices the host can pretend to be: the main screen's size in points, its
// scale and whether it is a tablet. Chosen with `glintor --device KIND`.

// STD
#include <optional>
#include <span>
#include <string_view>

// Platform
#include "platform/CGGeometry.h"

namespace platform {

enum class DeviceIdiom { Phone, Tablet };

struct DeviceProfile {
    std::string_view name;  ///< the --device value
    CGSize points;          ///< portrait bounds in points
    double scale;           ///< pixels per point
    DeviceIdiom idiom;

    /// Pixels of the drawable: points × scale.
    CGSize pixels() const { return {points.width * scale, points.height * scale}; }

    /// phone, phone-retina, tall-phone, long-phone, tablet, tablet-retina.
    static std::span<const DeviceProfile> all();
    /// The profile of that name, or nothing.
    static std::optional<DeviceProfile> named(std::string_view name);
    /// tall-phone: 375 × 667 at scale 2.
    static const DeviceProfile& defaultProfile();
};

}  // namespace platform
