#pragma once
// Our own stand-in for the platform's text measuring and drawing (glyphs: FreeType,
// platform/freetype/; finding faces: fontconfig, platform/fontconfig/). Text is laid
// out in lines with one of the six line-break modes and drawn into an 8-bit grey bitmap
// (coverage) or a premultiplied RGBA bitmap, optionally stroked and shadowed.
// Coordinates are in pixels, y down, origin at the bitmap's top-left.
//
// Glyphs are kept once drawn or measured (platform/GlyphCache.h): drawing a text again asks
// FreeType for nothing and allocates nothing.
//
// Characters missing from a face are taken from a fallback face with CJK coverage, so
// the Chinese texts of the purchase and share panels render with a Latin font name.

// STD
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Platform
#include "platform/CGGeometry.h"

namespace platform {

enum class TextAlignment : int { Left = 0, Center = 1, Right = 2 };
enum class LineBreakMode : int {
    WordWrap = 0,
    CharacterWrap = 1,
    Clip = 2,
    TruncateHead = 3,
    TruncateTail = 4,
    TruncateMiddle = 5,
};

class FontFace;

/// A face at a pixel size. Cheap to copy; shares the loaded face.
class Font {
public:
    /// A font by family name or by the path of a ".ttf"/".otf" file (registered on first use).
    /// System family names of the phone ("Helvetica", "Marker Felt"…) map to installed
    /// substitutes. nullptr when nothing installed answers to the name or size ≤ 0.
    /// Resolved once per name and size: later calls answer the same font without fontconfig.
    static std::shared_ptr<Font> named(const std::string& name, double size);

    double size() const { return size_; }
    /// Line height in pixels (ascender − descender + line gap, rounded up).
    double lineHeight() const;
    double ascender() const;

    Font(std::shared_ptr<FontFace> face, double size) : face_(std::move(face)), size_(size) {}
    const std::shared_ptr<FontFace>& face() const { return face_; }

private:
    std::shared_ptr<FontFace> face_;
    double size_;
};

/// One laid-out line: its text (UTF-32) and advance width in pixels.
struct TextLine {
    std::u32string text;
    double width = 0;
};

/// Breaks text into lines that fit constraint (a width or height ≤ 0 means unlimited).
/// Word and character wrap wrap within the width; clip keeps each line whole and
/// cuts it when drawn; the truncation modes keep each line whole and replace its head,
/// tail or middle with "…" to fit. Lines that do not fit the height are dropped.
std::vector<TextLine> layoutText(const std::string& utf8, const Font& font, CGSize constraint, LineBreakMode mode);

/// The size of the laid-out text: widest line and line count × line height, rounded up.
CGSize measureText(const std::string& utf8, const Font& font, CGSize constraint, LineBreakMode mode);

/// What drawText paints with. Colours are straight RGBA in 0..1.
struct TextPaint {
    float fill[4] = {1, 1, 1, 1};
    bool stroke = false;
    float strokeColor[4] = {0, 0, 0, 1};
    float strokeWidth = 0;  ///< line width centred on the outline
    bool shadow = false;
    CGSize shadowOffset{0, 0};  ///< pixels; positive height moves the shadow up
    float shadowBlur = 0;       ///< blur radius in pixels
};

/// A bitmap text is drawn into: 1 byte a pixel (grey coverage) or 4 (premultiplied RGBA).
struct TextBitmap {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 1;
};

/// Draws text laid out within rect (top-left origin, pixels) with the mode and alignment.
/// Vertical placement is the caller's: the first line's top is rect.origin.y.
/// A grey bitmap takes the fill coverage only (no stroke colour, no shadow).
void drawText(const std::string& utf8, const Font& font, CGRect rect, LineBreakMode mode, TextAlignment alignment,
              const TextPaint& paint, TextBitmap& bitmap);

/// Frees the glyphs kept from earlier draws (on a memory warning); later draws render them anew.
/// Any thread.
void purgeTextCaches();

}  // namespace platform
