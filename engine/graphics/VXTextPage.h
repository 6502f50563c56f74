#pragma once
// A texture shared by many small text images (the labels' renderings), so that neighbouring
// labels draw from one texture and reach GL as one draw instead of one each.
//
// The page is cut into shelves across its width, each as high as the first image placed on
// it (rounded up); an image takes a slot on a shelf with the least height that holds it. Every
// slot keeps a transparent border inside it, so filtering at an image's edge never reaches a
// neighbour. A slot counts its holders: a label's first rendering may be shown by several labels.
// Pages are made per pixel format when no page has room; purgePages() drops them with the GL
// context. Director's thread only; nothing allocates once the slots and shelves are in use.

// STD
#include <cstdint>
#include <vector>

// Vexel
#include "engine/graphics/VXTexture2D.h"

struct VXTextImage;

class VXTextPage : public VXTexture2D {
    VX_CLASS(VXTextPage)
public:
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    static constexpr uint64_t kSide = 1024;  ///< pixels
    /// Transparent pixels kept on every side of an image within its slot.
    static constexpr uint64_t kBorder = 2;

    /// A slot for image on a page of its format, with one holder; nullptr when the image is
    /// larger than a page takes (it then needs a texture of its own) or every page is full.
    static VXTextPage* place(const VXTextImage& image, uint32_t& slot);
    /// Drops every page from the registry; slots still held keep their page alive until released.
    static void purgePages();

    /// Whether image fits slot.
    bool fits(uint32_t slot, const VXTextImage& image) const;
    /// Writes image, which fits, into slot: one upload of the image, its border and whatever of
    /// the slot it does not cover, cleared.
    void write(uint32_t slot, const VXTextImage& image);
    /// The image's rectangle in the page, in pixels.
    CGRect imageRect(uint32_t slot) const;
    uint32_t holders(uint32_t slot) const { return _slots[slot].holders; }
    void retainSlot(uint32_t slot) { ++_slots[slot].holders; }
    /// The last holder frees the slot for the next image.
    void releaseSlot(uint32_t slot);

protected:
    VXTextPage() = default;

private:
    struct Span {
        uint32_t x, width;
    };
    struct Shelf {
        uint32_t y, height;
        std::vector<Span> free;  ///< by x, never touching each other
    };
    struct Slot {
        uint32_t shelf, x, width;
        uint32_t holders;  ///< 0: the record is free for another slot
        CGSize content;
    };

    bool initWithFormat(VXTexture2DPixelFormat format, bool premultiplied);
    /// A slot of width × height pixels (border included); kNoSlot when the page is full.
    uint32_t takeSlot(uint32_t width, uint32_t height);
    uint32_t newSlot(const Slot& slot);

    std::vector<Shelf> _shelves;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;  ///< records of released slots
    uint32_t _shelvesTop = 0;          ///< rows taken by shelves, from the top
};
