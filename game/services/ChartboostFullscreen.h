#pragma once
// The listener of the full-screen network's interstitial (platform::FullscreenAdDelegate):
// the adapter asks the interstitial itself whether an ad is cached, so a cached ad needs
// no answer here. Owned by ChartboostAdapter for its whole life. Any thread.

// Platform
#include "platform/services/FullscreenAdNetwork.h"

// Vexel
#include "engine/base/VXObject.h"

class ChartboostFullscreen : public VXObject, public platform::FullscreenAdDelegate {
    VX_CLASS(ChartboostFullscreen)

public:
    static Ref<ChartboostFullscreen> listener() { return vxNew<ChartboostFullscreen>(); }
    bool init() { return true; }

protected:
    ChartboostFullscreen() = default;
};
