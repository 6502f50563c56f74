/*
 * Redraws the director's scene and notification node inside a scissor rectangle without advancing
 * anything, and compares pixels that are read back. PixelRect gives half-open rectangle arithmetic
 * for choosing areas. drawStillFrame fills an area, and FramePixels snapshots one. changedNow then
 * rereads a part and counts the pixels whose colour moved.
 */
#include "tests/support/StillFrame.h"

// STD
#include <algorithm>

// Platform
#include "platform/GL.h"
#include "platform/GLWindow.h"

// Vexel
#include "engine/base/vxMatrixStack.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXGLView.h"
#include "engine/runtime/VXScene.h"

// The edges are half-open, so rectangles that only touch, such as x1 = 5 beside other.x0 = 5, do
// not intersect.
bool PixelRect::intersects(const PixelRect& other) const {
    return !empty() && !other.empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
}

PixelRect PixelRect::united(const PixelRect& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    // For example, {0,0,4,4} with {2,2,6,8} gives {0,0,6,8}.
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

PixelRect PixelRect::clippedTo(const PixelRect& bounds) const {
    // Disjoint inputs give inverted edges, for example x0 7 and x1 3, and these are replaced by a
    // default empty rectangle.
    const PixelRect inside{std::max(x0, bounds.x0), std::max(y0, bounds.y0), std::min(x1, bounds.x1), std::min(y1, bounds.y1)};
    return inside.empty() ? PixelRect{} : inside;
}

void drawStillFrame(VXDirector* director, PixelRect area) {
    VXGLView* view = director->view();
    view->context()->makeCurrent();
    glStateFlush();
    // The scissor bounds the clear and every draw alike.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x0, area.y0, area.width(), area.height());
    glClear(view->depthFormat() ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    pushMatrix();
    if (VXScene* scene = director->runningScene()) scene->visit();
    if (VXNode* over = director->notificationNode()) over->visit();
    popMatrix();
    glStateFlush();
    glDisable(GL_SCISSOR_TEST);
}

namespace {

/// area's RGBA bytes, rows bottom up.
std::unique_ptr<uint8_t[]> readPixels(PixelRect area) {
    // Four bytes per pixel; the size_t products keep large areas from overflowing int.
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(size_t(area.width()) * size_t(area.height()) * 4);
    glStateFlush();
    glReadPixels(area.x0, area.y0, area.width(), area.height(), GL_RGBA, GL_UNSIGNED_BYTE, bytes.get());
    return bytes;
}

}  // namespace

FramePixels::FramePixels(PixelRect area) : _area(area), _bytes(readPixels(area)) {}

int FramePixels::changedNow(PixelRect part, int leastChange, int enough) const {
    const std::unique_ptr<uint8_t[]> now = readPixels(part);
    int changed = 0;
    const uint8_t* pixel = now.get();
    // The check runs once per row, so changed can pass enough within a row; the clamp at the end
    // hides that.
    for (int y = part.y0; y < part.y1 && changed < enough; ++y) {
        // This is the saved row for y, offset by part's left edge. With area x0 10, width 100,
        // part x0 30 and the second row, it starts at (100 + 20) * 4 = 480 bytes.
        const uint8_t* then = _bytes.get() + (size_t(y - _area.y0) * size_t(_area.width()) + size_t(part.x0 - _area.x0)) * 4;
        // Plain arithmetic, no calls: the test code is built unoptimised, and a frame holds millions of pixels.
        for (const uint8_t* end = pixel + size_t(part.width()) * 4; pixel != end; pixel += 4, then += 4)
            for (int channel = 0; channel < 3; ++channel) {
                // Computed as int so it can go negative; channel 3, alpha, is never looked at.
                const int change = then[channel] - pixel[channel];
                if (change >= leastChange || -change >= leastChange) {
                    ++changed;
                    break;
                }
            }
    }
    return std::min(changed, enough);
}
