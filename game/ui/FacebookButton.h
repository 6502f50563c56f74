#pragma once
// The button of the maker's social page (no scene makes one). The desktop has no social
// network application to hand the page's app link to, so the page opens in the browser.
// No click sound. Main thread only.

// Vexel
#include "engine/runtime/VXLayer.h"

class FacebookButton : public VXLayer {
    VX_CLASS(FacebookButton)

public:
    static FacebookButton* node() { return vxCreate<FacebookButton>(); }
    bool init() override;

protected:
    FacebookButton() = default;
};
