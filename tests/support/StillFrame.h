#pragma once
// The director's frame drawn again as it stands, for tests that hide a node and look at
// what changed where it was drawn. The running scene and the notification node are drawn
// as the director draws them, but nothing advances: no scheduler tick (a board's per-frame
// work would move its timer bar between two draws), no scene switch, no present. So two
// still frames differ only by what the test changed between them. A still frame can be
// limited to a rectangle of pixels, where it costs only that rectangle's fill; what it
// leaves outside stays as it was until the next real frame draws the drawable whole.
// FramePixels reads a rectangle back and counts the pixels of a part of it that read
// clearly otherwise later.
// Main thread only, with the director's view made and its framebuffer bound.

// STD
#include <cstdint>
#include <memory>

class VXDirector;

/// A rectangle of a frame's pixels, counted from the bottom left corner as GL counts them;
/// x1 and y1 lie just past it.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool intersects(const PixelRect& other) const;
    /// The smallest rectangle holding both; an empty one adds nothing.
    PixelRect united(const PixelRect& other) const;
    /// What of this lies inside bounds (empty when nothing does).
    PixelRect clippedTo(const PixelRect& bounds) const;
};

/// Draws the director's frame into its view's drawable within area, advancing nothing.
void drawStillFrame(VXDirector* director, PixelRect area);

/// A rectangle of the bound framebuffer (the drawable after a frame) read back as RGBA bytes,
/// to count what of a part of it reads otherwise later.
class FramePixels {
public:
    /// Reads area.
    explicit FramePixels(PixelRect area);
    /// How many pixels of part, which lies inside the area read, now differ from what was
    /// read by at least leastChange (1 to 255) in their red, green or blue (alpha is not
    /// seen), counted up to enough: the count stops there.
    int changedNow(PixelRect part, int leastChange, int enough) const;

private:
    PixelRect _area;
    // Left unset before the read: clearing a frame's worth costs more than reading it.
    std::unique_ptr<uint8_t[]> _bytes;
};
