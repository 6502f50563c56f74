#pragma once
// Loading faces and rendering their glyphs, for the text renderer (backend: FreeType,
// platform/freetype/). Layout and painting are the renderer's own; this only answers
// metrics, advances and coverage. Callers hold the text renderer's lock: faces are not
// thread-safe.

// STD
#include <cstdint>
#include <memory>
#include <string>

// Platform
#include "platform/GlyphCache.h"

namespace platform {

/// A loaded face, shared by the fonts of every size made of it; the backend's own type.
class FontFace;

/// The face at index in the font file at path, loaded on first use and then kept for the
/// program's life (glyph keys hold its address); nullptr when the file cannot be read as a font.
std::shared_ptr<FontFace> loadFontFace(const std::string& path, int index);

/// How rendering one glyph ended.
enum class GlyphRendering {
    Rendered,    ///< image holds the coverage (empty for a blank glyph)
    NotLoaded,   ///< the face cannot load the glyph: skip it
    NoStroker,   ///< the outline could not be stroked (out of memory): no stroke this time
};

/// One face at one pixel size, with a fallback face for the characters it lacks.
class GlyphRaster {
public:
    /// size in pixels, rounded, at least 1; fallback may be null.
    GlyphRaster(const FontFace& primary, const FontFace* fallback, double size);

    /// The key of c's glyph in layer: the face that holds c (the primary one when none does)
    /// and its glyph index.
    GlyphKey key(char32_t c, GlyphLayer layer) const;
    /// The advance of key's glyph in 26.6 pixels; 0 when it cannot be loaded.
    long loadAdvance(const GlyphKey& key) const;
    /// Renders the fill of key's glyph or, for a Stroke key, its outline stroked at
    /// key.strokeRadius; advance in 26.6 pixels. image stays valid until the next render.
    GlyphRendering render(const GlyphKey& key, long& advance, GlyphImage& image) const;
    /// Line height and ascender in pixels, rounded up.
    double lineHeight() const;
    double ascender() const;

    /// The radius of a stroke lineWidth pixels wide (≥ 0) in 26.6 pixels, as Stroke keys hold it;
    /// bounded to what the backend can stroke.
    static int32_t strokeRadius(float lineWidth);

private:
    const FontFace& primary_;
    const FontFace* fallback_;
    uint32_t pixelSize_;
};

}  // namespace platform
