#pragma once
// The privacy button of players in the consent region: it lets them answer the consent
// form again (ConsentManager::changePrivacy). Whether it shows is decided once, at
// construction: for a player outside the region, or before the consent chain has placed
// the player inside it, the layer stays empty and answers no touch. No click sound.
// Main thread only.

// Vexel
#include "engine/runtime/VXLayer.h"

class VXMenuItemSprite;

class PrivacyButton : public VXLayer {
    VX_CLASS(PrivacyButton)

public:
    static PrivacyButton* node() { return vxCreate<PrivacyButton>(); }
    /// "Privacy.png" when ConsentManager::isUserEU; otherwise nothing.
    bool init() override;

    /// The icon, or null when the layer is empty.
    VXMenuItemSprite* item() const { return _item; }

protected:
    PrivacyButton() = default;

private:
    VXMenuItemSprite* _item = nullptr;  // owned by its menu, a child
};
