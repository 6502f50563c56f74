#pragma once
// The button of the maker's other game (from the service settings): its icon slides in
// from the left edge and opens the game's store page when tapped. With no other game set
// the layer stays empty. No click sound. Main thread only.

// Vexel
#include "engine/runtime/VXLayer.h"

class VXMenuItemSprite;

class BrayleButton : public VXLayer {
    VX_CLASS(BrayleButton)

public:
    static BrayleButton* node() { return vxCreate<BrayleButton>(); }
    /// Starts at (-25, y0) and moves to (y0, 40) in 3 s; y0 is 30 on a phone, 40 on a tablet.
    bool init() override;

    /// The icon, or null when no other game is set.
    VXMenuItemSprite* item() const { return _item; }
    /// Where the slide ends, in the parent's points.
    CGPoint endPoint() const { return _endPoint; }

protected:
    BrayleButton() = default;

private:
    VXMenuItemSprite* _item = nullptr;  // owned by its menu, a child
    CGPoint _endPoint;
};
