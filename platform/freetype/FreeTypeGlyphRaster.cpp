// GlyphRaster on FreeType. Faces are loaded once per file and index and never closed, so
// the glyph keys that hold their address stay valid; everything here runs under the text
// renderer's lock, which also guards the stroker and the last rendered glyph kept below.

// STD
#include <algorithm>
#include <cmath>
#include <map>

// FreeType
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

// Platform
#include "platform/GlyphRaster.h"
#include "platform/Log.h"

namespace platform {

class FontFace {
public:
    explicit FontFace(FT_Face face) : face_(face) {}
    ~FontFace() { FT_Done_Face(face_); }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    FT_Face get() const { return face_; }

private:
    FT_Face face_;
};

namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) logLine("TextRenderer: FreeType did not start");
        return l;
    }();
    return lib;
}

// One stroker for every stroke, set to each key's radius; made when a stroke is first rendered.
// nullptr when FreeType cannot make one.
FT_Stroker stroker() {
    static FT_Stroker shared = nullptr;
    if (!shared && library()) FT_Stroker_New(library(), &shared);
    return shared;
}

// The glyph whose coverage the last render handed out, freed by the next one.
struct LastGlyph {
    FT_Glyph glyph = nullptr;
    void replace(FT_Glyph next) {
        if (glyph) FT_Done_Glyph(glyph);
        glyph = next;
    }
};

FT_Face faceOf(const GlyphKey& key) { return static_cast<FT_Face>(const_cast<void*>(key.face)); }

}  // namespace

std::shared_ptr<FontFace> loadFontFace(const std::string& path, int index) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces;
    auto& slot = faces[{path, index}];
    if (!slot) {
        FT_Face face = nullptr;
        if (!library() || FT_New_Face(library(), path.c_str(), index, &face) != 0) {
            faces.erase({path, index});
            return nullptr;
        }
        slot = std::make_shared<FontFace>(face);
    }
    return slot;
}

GlyphRaster::GlyphRaster(const FontFace& primary, const FontFace* fallback, double size)
    : primary_(primary), fallback_(fallback != &primary ? fallback : nullptr),
      pixelSize_(uint32_t(std::max(1.0, std::round(size)))) {
    FT_Set_Pixel_Sizes(primary_.get(), 0, pixelSize_);
    if (fallback_) FT_Set_Pixel_Sizes(fallback_->get(), 0, pixelSize_);
}

GlyphKey GlyphRaster::key(char32_t c, GlyphLayer layer) const {
    FT_Face face = primary_.get();
    FT_UInt index = FT_Get_Char_Index(face, c);
    if (!index && fallback_)
        if (FT_UInt fallbackIndex = FT_Get_Char_Index(fallback_->get(), c)) face = fallback_->get(), index = fallbackIndex;
    return {face, pixelSize_, index, layer};
}

long GlyphRaster::loadAdvance(const GlyphKey& key) const {
    FT_Face face = faceOf(key);
    return FT_Load_Glyph(face, key.index, FT_LOAD_DEFAULT) == 0 ? face->glyph->advance.x : 0;
}

GlyphRendering GlyphRaster::render(const GlyphKey& key, long& advance, GlyphImage& image) const {
    static LastGlyph last;
    last.replace(nullptr);
    image = {};
    FT_Face face = faceOf(key);
    if (FT_Load_Glyph(face, key.index, FT_LOAD_NO_BITMAP) != 0) return GlyphRendering::NotLoaded;
    advance = face->glyph->advance.x;
    const FT_Stroker outline = key.layer == GlyphLayer::Stroke ? stroker() : nullptr;
    if (key.layer == GlyphLayer::Stroke && !outline) return GlyphRendering::NoStroker;
    if (outline) FT_Stroker_Set(outline, key.strokeRadius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph glyph = nullptr;
    // Each step replaces glyph on success only, so whatever it holds is freed once, by the next render.
    if (FT_Get_Glyph(face->glyph, &glyph) == 0 && (!outline || FT_Glyph_Stroke(&glyph, outline, 1) == 0) &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        image = {bitmap.buffer, int(bitmap.width), int(bitmap.rows), bitmap.pitch, bitmapGlyph->left, bitmapGlyph->top};
    }
    last.replace(glyph);
    return GlyphRendering::Rendered;
}

double GlyphRaster::lineHeight() const { return std::ceil(primary_.get()->size->metrics.height / 64.0); }

double GlyphRaster::ascender() const { return std::ceil(primary_.get()->size->metrics.ascender / 64.0); }

int32_t GlyphRaster::strokeRadius(float lineWidth) { return int32_t(FT_Fixed(std::min(lineWidth, 65536.0f) / 2 * 64)); }

}  // namespace platform
