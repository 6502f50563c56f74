#pragma once
// Where a label's rendered text is shown from: a slot of a shared text page, or a texture of
// its own for text too large for pages. Copies share the slot, which counts its holders.

// STD
#include <cstdint>

// Vexel
#include "engine/graphics/VXTextPage.h"

struct VXTextImage;

class VXTextPlacement {
public:
    VXTextPlacement() = default;
    /// image on a page with room, else in a texture of its own; empty when neither can be made.
    static VXTextPlacement place(const VXTextImage& image);

    VXTextPlacement(const VXTextPlacement& other);
    VXTextPlacement& operator=(const VXTextPlacement& other);
    ~VXTextPlacement();

    /// Writes image over the shown pixels when nobody else shows them and it fits there.
    bool rewrite(const VXTextImage& image);
    explicit operator bool() const { return bool(_texture); }
    VXTexture2D* texture() const { return _texture.get(); }
    /// The text's rectangle in texture(), in pixels.
    CGRect rect() const;

private:
    VXTextPage* page() const;  ///< nullptr for a texture of its own
    void release();

    Ref<VXTexture2D> _texture;
    uint32_t _slot = VXTextPage::kNoSlot;
};
