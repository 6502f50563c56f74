/*
 * Renders a string into a thread-local pixel buffer that a caller then uploads as a texture. Each
 * vxRenderText form first settles a layout box and buffer size. It checks the size against the
 * configured maximum texture size, takes this thread's cleared buffer from textPixels, places the
 * text vertically with verticalPlacement and draws it through the platform text calls. Plain text
 * is drawn as one grey channel and widened in place to two-byte AI88; stroked or shadowed text is
 * drawn straight into four channels. The result points into the shared buffer, so a caller must
 * upload it before rendering again on the same thread.
 */
#include "engine/graphics/vxTextImage.h"

// STD
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// Vexel
#include "engine/base/VXConfiguration.h"
#include "engine/base/VXFileUtils.h"
#include "engine/base/vxPointMath.h"

namespace {

// Text layout settings map one to one onto the platform's.
platform::LineBreakMode platformMode(VXLineBreakMode mode) { return static_cast<platform::LineBreakMode>(mode); }
platform::TextAlignment platformAlignment(VXTextAlignment alignment) {
    return static_cast<platform::TextAlignment>(alignment);
}

// Vertical placement of text in a layout box: the drawing height and how far down it starts.
std::pair<double, double> verticalPlacement(const std::string& string, const platform::Font& font, CGSize layout,
                                            VXVerticalTextAlignment vAlignment, VXLineBreakMode mode) {
    // Top alignment skips measuring: the text gets the whole box height and starts at the box's
    // top.
    if (vAlignment == kVXVerticalTextAlignmentTop) return {layout.height, 0.0};
    const double measured = platform::measureText(string, font, layout, platformMode(mode)).height;
    // The spare room sets the offset. A 100-high box holding 40 measured points leaves 60, so
    // bottom alignment starts 60 down and centring starts 30 down. Text taller than the box gives
    // a negative spare and starts above it.
    const double spare = layout.height - measured;
    return {measured, vAlignment == kVXVerticalTextAlignmentBottom ? spare : spare / 2};
}

/// This thread's bitmap for text, bytes long and cleared: labels drawn again reuse it.
std::vector<uint8_t>& textPixels(size_t bytes) {
    thread_local std::vector<uint8_t> pixels;
    // assign both resizes and zeroes, so text drawn with no background leaves cleared pixels
    // around it, and the vector's capacity is kept between renderings.
    pixels.assign(bytes, 0);
    return pixels;
}

// Grey coverage becomes luminance 255 with the coverage as alpha, in place from the end.
void expandGreyToAI88(std::vector<uint8_t>& buffer, size_t pixelCount) {
    // Pixel i goes to bytes 2i and 2i+1, never below i, so walking backwards only overwrites grey
    // bytes already read. The buffer must already hold two bytes per pixel.
    for (size_t i = pixelCount; i-- > 0;) {
        const uint8_t v = buffer[i];
        buffer[2 * i] = 255;
        buffer[2 * i + 1] = v;
    }
}

bool withinMaximumTextureSize(uint64_t width, uint64_t height) {
    // A negative configured maximum becomes zero, which rejects every size; zero-sized buffers are
    // rejected as well.
    const auto maxSize = uint64_t(std::max(0, VXConfiguration::sharedConfiguration()->maxTextureSize()));
    return width != 0 && height != 0 && width <= maxSize && height <= maxSize;
}

}  // namespace

std::shared_ptr<platform::Font> vxFontNamed(const std::string& name, double size) {
    // Only names longer than the suffix count as files, so a bare ".ttf" is looked up as a family
    // name.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ttf") == 0) {
        if (!VXFileUtils::isSafeResourceName(name)) return nullptr;
        const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilename(name);
        // An empty resolved path means the resource was not found, which gives nullptr rather than
        // a font.
        return path.empty() ? nullptr : platform::Font::named(path, size);
    }
    return platform::Font::named(name, size);
}

bool vxRenderText(const std::string& string, const VXTextDefinition& fontDef, VXTextImage& image) {
    auto font = vxFontNamed(fontDef.fontName, fontDef.fontSize);
    if (!font) return false;
    CGSize layout = fontDef.dimensions;
    double baseWidth, baseHeight;
    // Either dimension at zero means no box was given. The text is then measured unbounded with
    // word wrap, and the buffer takes the truncated measured size. A given box is instead rounded
    // up to powers of two.
    if (layout.width == 0 || layout.height == 0) {
        layout = platform::measureText(string, *font, CGSizeZero, platform::LineBreakMode::WordWrap);
        // Empty text measures to zero; one point keeps the buffer from being rejected as
        // zero-sized.
        if (layout.width == 0) layout.width = 1;
        if (layout.height == 0) layout.height = 1;
        baseWidth = std::trunc(layout.width);
        baseHeight = std::trunc(layout.height);
    } else {
        baseWidth = double(nextPowerOfTwo(uint64_t(layout.width)));
        baseHeight = double(nextPowerOfTwo(uint64_t(layout.height)));
    }
    const bool stroke = fontDef.stroke.m_strokeEnabled, shadow = fontDef.shadow.m_shadowEnabled;
    // A stroke of 2.3 points pads each axis by 3. A shadow offset of (-5, 2) then raises padX to 5
    // and leaves padY at 3.
    const double pad = stroke ? std::ceil(fontDef.stroke.m_strokeSize) : 0;
    double padX = pad, padY = pad;
    if (shadow) {
        padX = std::max(pad, std::fabs(std::trunc(fontDef.shadow.m_shadowOffset.width)));
        padY = std::max(pad, std::fabs(std::trunc(fontDef.shadow.m_shadowOffset.height)));
    }
    const auto width = uint64_t(baseWidth + padX), height = uint64_t(baseHeight + padY);
    if (!withinMaximumTextureSize(width, height)) return false;

    const bool colour = stroke || shadow;
    // Colour text needs four bytes per pixel for RGBA. Plain text draws one grey byte but reserves
    // two, so expandGreyToAI88 can widen it in place.
    std::vector<uint8_t>& pixels = textPixels(width * height * (colour ? 4 : 2));
    platform::TextBitmap bitmap{pixels.data(), int(width), int(height), colour ? 4 : 1};
    platform::TextPaint paint;
    if (colour) {
        paint.fill[0] = fontDef.fontFillColor.r / 255.0f;
        paint.fill[1] = fontDef.fontFillColor.g / 255.0f;
        paint.fill[2] = fontDef.fontFillColor.b / 255.0f;
    }
    paint.stroke = stroke;
    paint.strokeColor[0] = fontDef.stroke.m_strokeColor.r / 255.0f;
    paint.strokeColor[1] = fontDef.stroke.m_strokeColor.g / 255.0f;
    paint.strokeColor[2] = fontDef.stroke.m_strokeColor.b / 255.0f;
    paint.strokeWidth = fontDef.stroke.m_strokeSize;
    paint.shadow = shadow;
    paint.shadowOffset = fontDef.shadow.m_shadowOffset;
    paint.shadowBlur = fontDef.shadow.m_shadowBlur;

    // The text box starts padX in when the shadow falls left, and padY down unless it falls down.
    const double x = shadow && fontDef.shadow.m_shadowOffset.width < 0 ? padX : 0;
    // With padY at 3, a shadow height of 2 starts the box 3 down, while -2 starts it at 0.
    double y = padY - (shadow && fontDef.shadow.m_shadowOffset.height < 0 ? padY : 0);
    auto [drawHeight, down] = verticalPlacement(string, *font, layout, fontDef.vertAlignment, fontDef.lineBreakMode);
    y += down;
    platform::drawText(string, *font, CGRectMake(x, y, layout.width, drawHeight), platformMode(fontDef.lineBreakMode),
                       platformAlignment(fontDef.alignment), paint, bitmap);
    image.pixelsWide = width;
    image.pixelsHigh = height;
    if (colour) {
        image.pixels = pixels.data();
        image.format = kVXTexture2DPixelFormat_RGBA8888;
        // The colour image's content size is the whole padded buffer, while plain text reports
        // only the layout box.
        image.contentSize = CGSizeMake(width, height);
        // The colour bitmap holds premultiplied pixels: say so, or blending darkens the edges.
        image.premultiplied = true;
        return true;
    }
    expandGreyToAI88(pixels, width * height);
    image.pixels = pixels.data();
    image.format = kVXTexture2DPixelFormat_AI88;
    image.contentSize = layout;
    image.premultiplied = false;
    return true;
}

bool vxRenderText(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                  VXVerticalTextAlignment vAlignment, VXLineBreakMode lineBreakMode, const platform::Font& font,
                  VXTextImage& image) {
    // Negative dimensions clamp to zero, which the size check then rejects; the rest round up to
    // powers of two, so 100 by 30 becomes 128 by 32.
    const uint64_t width = nextPowerOfTwo(uint64_t(std::max(0.0, dimensions.width)));
    const uint64_t height = nextPowerOfTwo(uint64_t(std::max(0.0, dimensions.height)));
    if (!withinMaximumTextureSize(width, height)) return false;
    std::vector<uint8_t>& pixels = textPixels(width * height * 2);
    platform::TextBitmap bitmap{pixels.data(), int(width), int(height), 1};
    // The box is the unrounded dimensions. The text therefore sits at the top left of the larger
    // buffer, and contentSize reports that box.
    auto [drawHeight, down] = verticalPlacement(string, font, dimensions, vAlignment, lineBreakMode);
    platform::drawText(string, font, CGRectMake(0, down, dimensions.width, drawHeight), platformMode(lineBreakMode),
                       platformAlignment(hAlignment), platform::TextPaint{}, bitmap);
    expandGreyToAI88(pixels, width * height);
    image = {pixels.data(), kVXTexture2DPixelFormat_AI88, width, height, dimensions, false};
    return true;
}

bool vxRenderText(const std::string& string, const platform::Font& font, VXTextImage& image) {
    // This is the same measuring as the definition form with no box. The sizes then go through the
    // power-of-two form, so the buffer may be larger than the text.
    CGSize dimensions = platform::measureText(string, font, CGSizeZero, platform::LineBreakMode::WordWrap);
    if (dimensions.width == 0) dimensions.width = 1;
    if (dimensions.height == 0) dimensions.height = 1;
    return vxRenderText(string, dimensions, kVXTextAlignmentCenter, kVXVerticalTextAlignmentTop,
                        kVXLineBreakModeWordWrap, font, image);
}
