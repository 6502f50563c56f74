#pragma once
// Text rendered into pixels ready to upload, shared by textures made from a string and by the
// labels' text pages. Plain text is white coverage (AI88) in a power-of-two buffer; text with a
// stroke or a shadow is premultiplied RGBA8888 at its measured size.

// STD
#include <cstdint>
#include <memory>
#include <string>

// Vexel
#include "engine/graphics/VXTexture2D.h"

/// A rendering's pixels: the calling thread's text buffer, valid until its next rendering.
struct VXTextImage {
    const uint8_t* pixels = nullptr;
    VXTexture2DPixelFormat format = kVXTexture2DPixelFormat_AI88;
    uint64_t pixelsWide = 0, pixelsHigh = 0;  ///< the buffer
    CGSize contentSize{0, 0};                 ///< the text's box at the buffer's top left, in pixels
    bool premultiplied = false;
};

/// A ".ttf" name is a file of the application's resources (nullptr when unsafe or missing);
/// anything else a family name.
std::shared_ptr<platform::Font> vxFontNamed(const std::string& name, double size);

/// Text with the definition's fill colour, stroke and shadow, or plain white text without them.
bool vxRenderText(const std::string& string, const VXTextDefinition& definition, VXTextImage& image);
/// Plain white text laid out in dimensions (pixels).
bool vxRenderText(const std::string& string, CGSize dimensions, VXTextAlignment hAlignment,
                  VXVerticalTextAlignment vAlignment, VXLineBreakMode lineBreakMode, const platform::Font& font,
                  VXTextImage& image);
/// Plain white text at its measured size (word wrap, no limits), centred at the top.
bool vxRenderText(const std::string& string, const platform::Font& font, VXTextImage& image);
