#include "engine/graphics/VXTextPage.h"

// STD
#include <algorithm>
#include <cmath>
#include <cstring>

// Vexel
#include "engine/runtime/VXCacheRegistry.h"
#include "engine/graphics/vxTextImage.h"
#include "engine/runtime/VXGLStateCache.h"

namespace {

/// The largest slot a page gives: bigger texts (panels of prose) keep a texture of their own.
constexpr uint32_t kMaxSlotWidth = VXTextPage::kSide / 2, kMaxSlotHeight = VXTextPage::kSide / 4;
/// Slot widths are multiples of this, so images start on even pixels (whole points at scale 2).
constexpr uint32_t kSlotWidthStep = 4;
/// Shelf heights are multiples of this; an image may take a shelf up to this much higher again.
constexpr uint32_t kShelfHeightStep = 8;
constexpr size_t kMaxPagesPerFormat = 4;

std::vector<Ref<VXTextPage>>& registry() {
    VXCacheRegistry::join(VXCachePurgeStage::TextureUsers, &VXTextPage::purgePages);
    static std::vector<Ref<VXTextPage>> pages;
    return pages;
}

uint32_t roundUp(double value, uint32_t step) {
    const auto whole = uint32_t(std::ceil(value));
    return (whole + step - 1) / step * step;
}

GLenum glFormatOf(VXTexture2DPixelFormat format) {
    return format == kVXTexture2DPixelFormat_AI88 ? GL_LUMINANCE_ALPHA : GL_RGBA;
}

/// The image's pixels that hold text: its box, within its buffer.
uint32_t contentWide(const VXTextImage& image) {
    return uint32_t(std::min(std::ceil(image.contentSize.width), double(image.pixelsWide)));
}
uint32_t contentHigh(const VXTextImage& image) {
    return uint32_t(std::min(std::ceil(image.contentSize.height), double(image.pixelsHigh)));
}

/// This thread's pixels of one slot upload, cleared.
std::vector<uint8_t>& slotPixels(size_t bytes) {
    thread_local std::vector<uint8_t> pixels;
    pixels.assign(bytes, 0);
    return pixels;
}

}  // namespace

VXTextPage* VXTextPage::place(const VXTextImage& image, uint32_t& slot) {
    if (image.format != kVXTexture2DPixelFormat_AI88 && image.format != kVXTexture2DPixelFormat_RGBA8888) return nullptr;
    const uint32_t width = roundUp(contentWide(image) + 2 * kBorder, kSlotWidthStep);
    const uint32_t height = contentHigh(image) + 2 * kBorder;
    if (width > kMaxSlotWidth || height > kMaxSlotHeight) return nullptr;
    size_t pagesOfFormat = 0;
    for (const Ref<VXTextPage>& page : registry()) {
        if (page->pixelFormat() != image.format || page->hasPremultipliedAlpha() != image.premultiplied) continue;
        ++pagesOfFormat;
        if ((slot = page->takeSlot(width, height)) == kNoSlot) continue;
        page->write(slot, image);
        return page.get();
    }
    if (pagesOfFormat == kMaxPagesPerFormat) return nullptr;
    Ref<VXTextPage> page = vxNew<VXTextPage>([&](VXTextPage& p) { return p.initWithFormat(image.format, image.premultiplied); });
    if (!page || (slot = page->takeSlot(width, height)) == kNoSlot) return nullptr;
    registry().push_back(page);
    page->write(slot, image);
    return page.get();
}

void VXTextPage::purgePages() { registry().clear(); }

bool VXTextPage::initWithFormat(VXTexture2DPixelFormat format, bool premultiplied) {
    // Slots are written whole before they are drawn, so the page starts without pixels.
    if (!initWithData(nullptr, format, kSide, kSide, CGSizeMake(kSide, kSide))) return false;
    setPremultipliedAlpha(premultiplied);
    return true;
}

uint32_t VXTextPage::takeSlot(uint32_t width, uint32_t height) {
    const auto holds = [width](const Span& span) { return span.width >= width; };
    // The lowest shelf that holds the image without wasting more than a step of height.
    Shelf* best = nullptr;
    std::vector<Span>::iterator span;
    for (Shelf& shelf : _shelves) {
        if (shelf.height < height || shelf.height > height + kShelfHeightStep) continue;
        if (best && best->height <= shelf.height) continue;
        if (const auto found = std::find_if(shelf.free.begin(), shelf.free.end(), holds); found != shelf.free.end()) {
            best = &shelf;
            span = found;
        }
    }
    if (!best) {
        const uint32_t shelfHeight = roundUp(height, kShelfHeightStep);
        if (_shelvesTop + shelfHeight > kSide) return kNoSlot;
        _shelves.push_back({_shelvesTop, shelfHeight, {{0, uint32_t(kSide)}}});
        _shelvesTop += shelfHeight;
        best = &_shelves.back();
        span = best->free.begin();
    }
    const uint32_t x = span->x;
    span->x += width;
    span->width -= width;
    if (span->width == 0) best->free.erase(span);
    return newSlot({uint32_t(best - _shelves.data()), x, width, 1, CGSizeZero});
}

uint32_t VXTextPage::newSlot(const Slot& slot) {
    if (_freeSlots.empty()) {
        _slots.push_back(slot);
        return uint32_t(_slots.size() - 1);
    }
    const uint32_t index = _freeSlots.back();
    _freeSlots.pop_back();
    _slots[index] = slot;
    return index;
}

void VXTextPage::releaseSlot(uint32_t index) {
    Slot& slot = _slots[index];
    if (--slot.holders) return;
    _freeSlots.push_back(index);
    // The span goes back between its neighbours and joins those it touches.
    std::vector<Span>& free = _shelves[slot.shelf].free;
    auto next = std::find_if(free.begin(), free.end(), [&](const Span& s) { return s.x > slot.x; });
    next = free.insert(next, {slot.x, slot.width});
    if (auto after = next + 1; after != free.end() && next->x + next->width == after->x) {
        next->width += after->width;
        free.erase(after);
    }
    if (next != free.begin()) {
        if (auto before = next - 1; before->x + before->width == next->x) {
            before->width += next->width;
            free.erase(next);
        }
    }
}

bool VXTextPage::fits(uint32_t index, const VXTextImage& image) const {
    const Slot& slot = _slots[index];
    return image.format == pixelFormat() && image.premultiplied == hasPremultipliedAlpha() &&
           contentWide(image) + 2 * kBorder <= slot.width &&
           contentHigh(image) + 2 * kBorder <= _shelves[slot.shelf].height;
}

void VXTextPage::write(uint32_t index, const VXTextImage& image) {
    Slot& slot = _slots[index];
    const Shelf& shelf = _shelves[slot.shelf];
    const uint32_t wide = contentWide(image), high = contentHigh(image);
    const size_t bytesPerPixel = image.format == kVXTexture2DPixelFormat_AI88 ? 2 : 4;
    std::vector<uint8_t>& pixels = slotPixels(size_t(slot.width) * shelf.height * bytesPerPixel);
    for (uint32_t row = 0; row < high; ++row)
        std::memcpy(pixels.data() + ((row + kBorder) * slot.width + kBorder) * bytesPerPixel,
                    image.pixels + row * image.pixelsWide * bytesPerPixel, wide * bytesPerPixel);
    // Through the state cache: quads already queued with this page go out before it changes.
    glStateBindTexture2D(name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // slot rows are whole multiples of 8 bytes
    const GLenum format = glFormatOf(image.format);
    glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(slot.x), GLint(shelf.y), GLsizei(slot.width), GLsizei(shelf.height), format,
                    GL_UNSIGNED_BYTE, pixels.data());
    slot.content = image.contentSize;
}

CGRect VXTextPage::imageRect(uint32_t index) const {
    const Slot& slot = _slots[index];
    return CGRectMake(slot.x + kBorder, _shelves[slot.shelf].y + kBorder, slot.content.width, slot.content.height);
}
