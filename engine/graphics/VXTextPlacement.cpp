/*
 * Puts a rendered text image in a shared page slot when a page takes it, else in a texture of its
 * own. Copies keep the slot's holder count in step: copying retains, and assignment and
 * destruction release. A placement is on a page exactly when _slot is not kNoSlot, which is how
 * page() tells the two kinds apart.
 */
#include "engine/graphics/VXTextPlacement.h"

// Vexel
#include "engine/graphics/vxTextImage.h"

VXTextPlacement VXTextPlacement::place(const VXTextImage& image) {
    VXTextPlacement placement;
    if (VXTextPage* page = VXTextPage::place(image, placement._slot)) {
        placement._texture = page;
        return placement;
    }
    // Reset so that page() reports a texture of its own, whatever place left in the slot.
    placement._slot = VXTextPage::kNoSlot;
    placement._texture = vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithTextImage(image); });
    return placement;
}

VXTextPlacement::VXTextPlacement(const VXTextPlacement& other) : _texture(other._texture), _slot(other._slot) {
    if (VXTextPage* shared = page()) shared->retainSlot(_slot);
}

VXTextPlacement& VXTextPlacement::operator=(const VXTextPlacement& other) {
    if (this == &other) return *this;
    // Retaining first keeps the count above zero throughout when both placements name the same
    // slot.
    if (VXTextPage* shared = other.page()) shared->retainSlot(other._slot);
    release();
    _texture = other._texture;
    _slot = other._slot;
    return *this;
}

VXTextPlacement::~VXTextPlacement() { release(); }

void VXTextPlacement::release() {
    if (VXTextPage* shared = page()) shared->releaseSlot(_slot);
    _slot = VXTextPage::kNoSlot;
    _texture = nullptr;
}

VXTextPage* VXTextPlacement::page() const {
    return _slot == VXTextPage::kNoSlot ? nullptr : static_cast<VXTextPage*>(_texture.get());
}

// Succeeds only for a page slot held by this placement alone that the new image fits.
bool VXTextPlacement::rewrite(const VXTextImage& image) {
    VXTextPage* shared = page();
    if (!shared || shared->holders(_slot) != 1 || !shared->fits(_slot, image)) return false;
    shared->write(_slot, image);
    return true;
}

CGRect VXTextPlacement::rect() const {
    if (VXTextPage* shared = page()) return shared->imageRect(_slot);
    if (!_texture) return CGRectZero;
    CGRect whole = CGRectZero;
    whole.size = _texture->contentSizeInPixels();
    return whole;
}
