#pragma once
// The main screen the engine lays out for: bounds in points, scale and device idiom.
// One per process, set from a device profile before the window opens (tests set it
// to whatever screen they examine). Main thread only.

// Platform
#include "platform/DeviceProfile.h"

namespace platform {

class MainScreen {
public:
    /// The screen in use; the default profile until setProfile is called.
    static const DeviceProfile& profile();
    static void setProfile(const DeviceProfile& profile);

    /// Portrait bounds in points, origin (0, 0).
    static CGRect bounds();
    static double scale();
    static DeviceIdiom idiom();
};

}  // namespace platform
