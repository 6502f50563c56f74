#include "platform/TextRenderer.h"

// STD
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

// Third party
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

// Platform
#include "platform/GlyphCache.h"
#include "platform/Log.h"

namespace platform {

// A loaded FreeType face. Faces are shared between Font objects of any size; every use
// goes through textMutex() because FreeType faces are not thread-safe.
class FontFace {
public:
    FontFace(FT_Face face) : face_(face) {}
    ~FontFace() { FT_Done_Face(face_); }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    FT_Face get() const { return face_; }

private:
    FT_Face face_;
};

namespace {

std::mutex& textMutex() {
    static std::mutex mutex;
    return mutex;
}

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) logLine("TextRenderer: FreeType did not start");
        return l;
    }();
    return lib;
}

// Glyphs drawn or measured before, so that a label drawn again asks FreeType for nothing.
// A few hundred glyphs at label sizes fit well within the bound. Caller holds textMutex().
GlyphCache& glyphCache() {
    static GlyphCache cache(2 << 20);
    return cache;
}

// Faces by file path; registration of a font file is its first load here. Caller holds textMutex().
std::shared_ptr<FontFace> faceForFile(const std::string& path, int index) {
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

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// fontconfig's best match for a pattern: (file, index, family names).
struct Match {
    std::string file;
    int index = 0;
    std::vector<std::string> families;
};

std::optional<Match> fontconfigMatch(const std::string& patternText) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText.c_str()));
    if (!pattern) return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;
    Match match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) match.file = reinterpret_cast<char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        match.families.push_back(lowered(reinterpret_cast<char*>(family)));
    FcPatternDestroy(found);
    if (match.file.empty()) return std::nullopt;
    return match;
}

// The phone's system families and the installed faces that stand in for them (metric-compatible first).
const std::map<std::string, std::vector<std::string>>& systemFamilySubstitutes() {
    static const std::map<std::string, std::vector<std::string>> table = {
        {"helvetica", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
        {"helvetica neue", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
        {"helvetica-bold", {"Liberation Sans:bold", "Nimbus Sans:bold", "DejaVu Sans:bold"}},
        {"arial", {"Liberation Sans", "DejaVu Sans"}},
        {"marker felt", {"DejaVu Sans"}},
        {"times new roman", {"Liberation Serif", "DejaVu Serif"}},
        {"courier", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"sans-serif", {"sans-serif"}},
        {"serif", {"serif"}},
        {"monospace", {"monospace"}},
    };
    return table;
}

bool isFontFileName(const std::string& name) {
    const std::string key = lowered(name);
    return key.ends_with(".ttf") || key.ends_with(".otf") || key.ends_with(".ttc");
}

std::shared_ptr<FontFace> faceForName(const std::string& name) {
    static const bool started = FcInit();
    if (!started) return nullptr;
    const std::string key = lowered(name);
    if (isFontFileName(name)) {
        std::error_code error;  // a loop or a name too long is no font, not an exception
        return std::filesystem::is_regular_file(name, error) ? faceForFile(name, 0) : nullptr;
    }
    // fontconfig always answers something; only a face of the asked family counts.
    if (auto match = fontconfigMatch(name);
        match && std::find(match->families.begin(), match->families.end(), key) != match->families.end())
        return faceForFile(match->file, match->index);
    auto substitutes = systemFamilySubstitutes().find(key);
    if (substitutes == systemFamilySubstitutes().end()) return nullptr;
    for (const std::string& candidate : substitutes->second) {
        auto match = fontconfigMatch(candidate);
        const std::string family = lowered(candidate.substr(0, candidate.find(':')));
        const bool generic = family == "sans-serif" || family == "serif" || family == "monospace";
        if (match && (generic || std::find(match->families.begin(), match->families.end(), family) != match->families.end()))
            return faceForFile(match->file, match->index);
    }
    return nullptr;
}

// A face with Chinese (traditional and simplified) coverage for characters the asked face lacks.
FT_Face fallbackFace() {
    static std::shared_ptr<FontFace> face = [] {
        auto match = fontconfigMatch("sans-serif:lang=zh-cn");
        return match ? faceForFile(match->file, match->index) : nullptr;
    }();
    return face ? face->get() : nullptr;
}

/// Decodes into out, whose capacity is kept.
void decodeUTF8(const std::string& text, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(valid ? cp : 0xFFFD);
        i += valid ? extra + 1 : 1;
    }
}

/// Laid-out lines in storage kept between layouts: a line's string keeps its capacity, so
/// laying out a label again allocates nothing once its longest text has been seen.
struct LineList {
    std::vector<TextLine> storage;
    size_t count = 0;
    std::u32string building;  ///< the line being wrapped

    void clear() { count = 0; }
    void push(std::u32string_view text, double width) {
        if (count == storage.size()) storage.emplace_back();
        storage[count].text.assign(text);
        storage[count].width = width;
        ++count;
    }
    const TextLine* begin() const { return storage.data(); }
    const TextLine* end() const { return storage.data() + count; }
};

// Glyph access at one pixel size; the caller holds textMutex().
class Shaper {
public:
    explicit Shaper(const Font& font) : primary_(font.face()->get()), fallback_(fallbackFace()) {
        pixelSize_ = FT_UInt(std::max(1.0, std::round(font.size())));
        FT_Set_Pixel_Sizes(primary_, 0, pixelSize_);
        if (fallback_ && fallback_ != primary_) FT_Set_Pixel_Sizes(fallback_, 0, pixelSize_);
    }

    /// The face holding c (the primary one when none does) and its glyph index.
    std::pair<FT_Face, FT_UInt> glyph(char32_t c) const {
        if (FT_UInt index = FT_Get_Char_Index(primary_, c)) return {primary_, index};
        if (fallback_)
            if (FT_UInt index = FT_Get_Char_Index(fallback_, c)) return {fallback_, index};
        return {primary_, 0};
    }

    /// The key of c's glyph in layer, and its face.
    std::pair<GlyphKey, FT_Face> key(char32_t c, GlyphLayer layer) const {
        auto [face, index] = glyph(c);
        return {{face, pixelSize_, index, layer}, face};
    }

    double advance(char32_t c) const {
        if (c == U'\n') return 0;
        const auto [key, face] = this->key(c, GlyphLayer::Advance);
        if (const CachedGlyph* kept = glyphCache().find(key)) return kept->advance / 64.0;
        const long advance = FT_Load_Glyph(face, key.index, FT_LOAD_DEFAULT) == 0 ? face->glyph->advance.x : 0;
        glyphCache().add(key, true, advance);
        return advance / 64.0;
    }

    double lineHeight() const { return std::ceil(primary_->size->metrics.height / 64.0); }
    double ascender() const { return std::ceil(primary_->size->metrics.ascender / 64.0); }

    double width(std::u32string_view text) const {
        double w = 0;
        for (char32_t c : text) w += advance(c);
        return w;
    }

private:
    FT_Face primary_;
    FT_Face fallback_;
    FT_UInt pixelSize_;
};

constexpr char32_t kEllipsis = U'\u2026';

std::u32string truncateToWidth(const Shaper& shaper, std::u32string_view whole, double maxWidth, LineBreakMode mode) {
    const std::u32string line(whole);
    const std::u32string ellipsis(1, kEllipsis);
    std::u32string head, tail;
    switch (mode) {
    case LineBreakMode::TruncateHead:
        tail = line;
        while (!tail.empty() && shaper.width(ellipsis + tail) > maxWidth) tail.erase(0, 1);
        return ellipsis + tail;
    case LineBreakMode::TruncateMiddle: {
        const size_t half = line.size() / 2;
        head = line.substr(0, half);
        tail = line.substr(half);
        // Drop characters alternately from either side of the middle.
        for (bool fromHead = true; (!head.empty() || !tail.empty()) && shaper.width(head + ellipsis + tail) > maxWidth;
             fromHead = !fromHead) {
            if (fromHead && !head.empty()) head.pop_back();
            else if (!tail.empty()) tail.erase(0, 1);
            else head.pop_back();
        }
        return head + ellipsis + tail;
    }
    default:
        head = line;
        while (!head.empty() && shaper.width(head + ellipsis) > maxWidth) head.pop_back();
        return head + ellipsis;
    }
}

// Greedy wrapping of one paragraph; byWord keeps words whole unless one alone is too wide.
void wrapParagraph(const Shaper& shaper, std::u32string_view paragraph, double maxWidth, bool byWord, LineList& lines) {
    std::u32string& line = lines.building;
    line.clear();
    double lineWidth = 0;
    size_t i = 0;
    auto flush = [&] {
        while (!line.empty() && line.back() == U' ') lineWidth -= shaper.advance(line.back()), line.pop_back();
        lines.push(line, std::max(0.0, lineWidth));
        line.clear();
        lineWidth = 0;
    };
    while (i < paragraph.size()) {
        // The next unit: a word with its trailing spaces, or one character.
        size_t end = i + 1;
        if (byWord) {
            while (end < paragraph.size() && paragraph[end - 1] != U' ' && paragraph[end] != U' ') ++end;
            while (end < paragraph.size() && paragraph[end] == U' ') ++end;
        }
        const std::u32string_view unit = paragraph.substr(i, end - i);
        std::u32string_view ink = unit;
        while (!ink.empty() && ink.back() == U' ') ink.remove_suffix(1);
        const double unitWidth = shaper.width(unit);
        if (!line.empty() && lineWidth + shaper.width(ink) > maxWidth) flush();
        if (line.empty() && shaper.width(ink) > maxWidth && unit.size() > 1) {
            // A word wider than the line breaks between characters.
            for (char32_t c : unit) {
                const double w = shaper.advance(c);
                if (!line.empty() && c != U' ' && lineWidth + w > maxWidth) flush();
                line.push_back(c);
                lineWidth += w;
            }
        } else {
            line.append(unit);
            lineWidth += unitWidth;
        }
        i = end;
    }
    flush();
}

void layoutLocked(std::u32string_view text, const Font& font, CGSize constraint, LineBreakMode mode, LineList& lines) {
    lines.clear();
    if (text.empty()) return;
    Shaper shaper(font);
    const double maxWidth = constraint.width > 0 ? constraint.width : INFINITY;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        const std::u32string_view paragraph = text.substr(start, end - start);
        if (mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharacterWrap) {
            wrapParagraph(shaper, paragraph, maxWidth, mode == LineBreakMode::WordWrap, lines);
        } else if (mode != LineBreakMode::Clip && std::isfinite(maxWidth) && shaper.width(paragraph) > maxWidth) {
            const std::u32string truncated = truncateToWidth(shaper, paragraph, maxWidth, mode);
            lines.push(truncated, shaper.width(truncated));
        } else {
            lines.push(paragraph, shaper.width(paragraph));
        }
        start = end + 1;
    }
    if (constraint.height > 0) {
        const size_t fit = std::max<size_t>(1, size_t(constraint.height / shaper.lineHeight()));
        lines.count = std::min(lines.count, fit);
    }
}

/// This thread's text and lines, reused by measureText and drawText so that a label drawn
/// again allocates nothing for its layout.
struct LayoutScratch {
    std::u32string text;
    LineList lines;
};

const LineList& layoutScratch(const std::string& utf8, const Font& font, CGSize constraint, LineBreakMode mode) {
    thread_local LayoutScratch scratch;
    decodeUTF8(utf8, scratch.text);
    std::lock_guard lock(textMutex());
    layoutLocked(scratch.text, font, constraint, mode, scratch.lines);
    return scratch.lines;
}

// A coverage layer the size of the bitmap; glyph bitmaps are merged with max. Its values live
// in storage kept by the caller between draws.
struct Coverage {
    int width, height;
    std::vector<uint8_t>& values;
    Coverage(int w, int h, std::vector<uint8_t>& storage) : width(w), height(h), values(storage) {
        values.assign(size_t(w) * h, 0);
    }
    uint8_t at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : values[size_t(y) * width + x];
    }
    /// Merges a glyph's coverage placed at the pen on the baseline; what falls outside is cut.
    void merge(const GlyphImage& image, int penX, int baseline) {
        const int left = penX + image.left, top = baseline - image.top;
        const int firstCol = std::max(0, -left), endCol = std::min(image.width, width - left);
        for (int row = std::max(0, -top); row < std::min(image.rows, height - top); ++row) {
            const uint8_t* from = image.buffer + ptrdiff_t(row) * image.pitch;
            uint8_t* to = values.data() + size_t(top + row) * width;
            for (int col = firstCol; col < endCol; ++col) to[left + col] = std::max(to[left + col], from[col]);
        }
    }
};

// The draw's stroker, made when a glyph's stroke is first rendered: kept strokes need none.
class Stroker {
public:
    /// lineWidth in pixels, ≥ 0; bounded so that the radius stays within FreeType's range.
    explicit Stroker(float lineWidth) : radius_(FT_Fixed(std::min(lineWidth, 65536.0f) / 2 * 64)) {}
    ~Stroker() {
        if (stroker_) FT_Stroker_Done(stroker_);
    }
    Stroker(const Stroker&) = delete;
    Stroker& operator=(const Stroker&) = delete;

    /// The stroke's radius in 26.6 pixels.
    FT_Fixed radius() const { return radius_; }
    /// nullptr when FreeType cannot make one.
    FT_Stroker get() {
        if (!stroker_ && library() && FT_Stroker_New(library(), &stroker_) == 0)
            FT_Stroker_Set(stroker_, radius_, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        return stroker_;
    }

private:
    FT_Fixed radius_;
    FT_Stroker stroker_ = nullptr;
};

// Merges the fill or (with a stroker) the stroke of the glyph at key into a layer, from the
// cache or rendered and then kept. Answers the advance in 26.6 pixels, or nothing for a glyph
// FreeType cannot load, which is skipped.
std::optional<long> drawGlyph(const GlyphKey& key, FT_Face face, Stroker* stroker, int penX, int baseline,
                              Coverage& into) {
    GlyphCache& cache = glyphCache();
    if (const CachedGlyph* kept = cache.find(key)) {
        if (!kept->loaded) return std::nullopt;
        into.merge(GlyphCache::image(*kept), penX, baseline);
        return kept->advance;
    }
    if (FT_Load_Glyph(face, key.index, FT_LOAD_NO_BITMAP) != 0) {
        cache.add(key, false, 0);
        return std::nullopt;
    }
    const long advance = face->glyph->advance.x;
    const FT_Stroker outline = stroker ? stroker->get() : nullptr;
    // Without a stroker (out of memory) this draw has no stroke, and none is kept.
    if (stroker && !outline) return advance;
    FT_Glyph glyph = nullptr;
    GlyphImage image;
    // Each step replaces glyph on success only, so whatever it holds is freed once below.
    if (FT_Get_Glyph(face->glyph, &glyph) == 0 && (!outline || FT_Glyph_Stroke(&glyph, outline, 1) == 0) &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        image = {bitmap.buffer, int(bitmap.width), int(bitmap.rows), bitmap.pitch, bitmapGlyph->left, bitmapGlyph->top};
        into.merge(image, penX, baseline);
    }
    cache.add(key, true, advance, image);
    FT_Done_Glyph(glyph);
    return advance;
}

// Separable box blur, twice, close to the soft shadow of a bitmap context; scratch is work space.
void blur(Coverage& layer, int radius, std::vector<uint8_t>& scratch) {
    if (radius <= 0) return;
    scratch.resize(layer.values.size());
    for (int pass = 0; pass < 4; ++pass) {
        const bool horizontal = pass % 2 == 0;
        for (int y = 0; y < layer.height; ++y)
            for (int x = 0; x < layer.width; ++x) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += horizontal ? layer.at(x + k, y) : layer.at(x, y + k);
                scratch[size_t(y) * layer.width + x] = uint8_t(sum / (2 * radius + 1));
            }
        layer.values.swap(scratch);
    }
}

// Paints colour (straight RGBA, 0..1) through coverage over a premultiplied RGBA bitmap.
void paintOver(TextBitmap& bitmap, const Coverage& coverage, const float colour[4], int dx, int dy) {
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const float a = coverage.at(x - dx, y - dy) / 255.0f * colour[3];
            if (a <= 0) continue;
            uint8_t* p = bitmap.pixels + (size_t(y) * bitmap.width + x) * 4;
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::lround(colour[c] * a * 255 + p[c] * (1 - a)));
            p[3] = uint8_t(std::lround(a * 255 + p[3] * (1 - a)));
        }
}

}  // namespace

std::shared_ptr<Font> Font::named(const std::string& name, double size) {
    if (size <= 0 || name.empty()) return nullptr;
    std::lock_guard lock(textMutex());
    // Labels re-render whenever their text changes, so the fontconfig match is made once per
    // name and size. Names nothing answers to are remembered too, except font files, which
    // may appear later. A program uses a handful of fonts; the bound only guards odd callers.
    // Keyed by name, then size, so that a lookup copies no name.
    static std::map<std::string, std::map<double, std::shared_ptr<Font>>, std::less<>> fonts;
    constexpr size_t kMaxFontNames = 64;
    auto named = fonts.find(name);
    if (named != fonts.end())
        if (const auto sized = named->second.find(size); sized != named->second.end()) return sized->second;
    auto face = faceForName(name);
    std::shared_ptr<Font> font = face ? std::make_shared<Font>(std::move(face), size) : nullptr;
    if (font || !isFontFileName(name)) {
        if (named == fonts.end()) {
            if (fonts.size() >= kMaxFontNames) fonts.clear();
            named = fonts.try_emplace(name).first;
        }
        named->second.emplace(size, font);
    }
    return font;
}

void purgeTextCaches() {
    std::lock_guard lock(textMutex());
    glyphCache().purge();
}

double Font::lineHeight() const {
    std::lock_guard lock(textMutex());
    return Shaper(*this).lineHeight();
}

double Font::ascender() const {
    std::lock_guard lock(textMutex());
    return Shaper(*this).ascender();
}

std::vector<TextLine> layoutText(const std::string& utf8, const Font& font, CGSize constraint, LineBreakMode mode) {
    const LineList& lines = layoutScratch(utf8, font, constraint, mode);
    return {lines.begin(), lines.end()};
}

CGSize measureText(const std::string& utf8, const Font& font, CGSize constraint, LineBreakMode mode) {
    const LineList& lines = layoutScratch(utf8, font, constraint, mode);
    double width = 0;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    return {std::ceil(width), double(lines.count) * font.lineHeight()};
}

void drawText(const std::string& utf8, const Font& font, CGRect rect, LineBreakMode mode, TextAlignment alignment,
              const TextPaint& paint, TextBitmap& bitmap) {
    // Layers kept between draws: a label drawn again at its size allocates nothing.
    thread_local std::vector<uint8_t> fillValues, strokeValues, shadowValues, blurValues;
    const LineList& lines = layoutScratch(utf8, font, rect.size, mode);
    const double lineHeight = font.lineHeight();
    const double ascender = font.ascender();
    Coverage fill(bitmap.width, bitmap.height, fillValues);
    Coverage stroke(bitmap.width, bitmap.height, strokeValues);
    const bool stroking = paint.stroke && paint.strokeWidth > 0 && bitmap.bytesPerPixel == 4;
    {
        std::lock_guard lock(textMutex());
        Shaper shaper(font);
        Stroker stroker(stroking ? paint.strokeWidth : 0);
        for (size_t i = 0; i < lines.count; ++i) {
            const TextLine& line = lines.storage[i];
            double x = rect.origin.x;
            if (alignment == TextAlignment::Center) x += (rect.size.width - line.width) / 2;
            else if (alignment == TextAlignment::Right) x += rect.size.width - line.width;
            const int baseline = int(std::lround(rect.origin.y + i * lineHeight + ascender));
            for (char32_t c : line.text) {
                const int penX = int(std::lround(x));
                const auto [key, face] = shaper.key(c, GlyphLayer::Fill);
                const std::optional<long> advance = drawGlyph(key, face, nullptr, penX, baseline, fill);
                if (!advance) continue;
                if (stroking) {
                    GlyphKey outline = key;
                    outline.layer = GlyphLayer::Stroke;
                    outline.strokeRadius = int32_t(stroker.radius());
                    drawGlyph(outline, face, &stroker, penX, baseline, stroke);
                }
                x += *advance / 64.0;
            }
        }
    }
    if (mode == LineBreakMode::Clip) {
        // Clipping cuts what passes the rectangle's sides.
        const int left = int(std::floor(rect.origin.x)), right = int(std::ceil(rect.origin.x + rect.size.width));
        for (Coverage* layer : {&fill, &stroke})
            for (int y = 0; y < layer->height; ++y)
                for (int x = 0; x < layer->width; ++x)
                    if (x < left || x >= right) layer->values[size_t(y) * layer->width + x] = 0;
    }
    if (bitmap.bytesPerPixel == 1) {
        for (size_t i = 0; i < fill.values.size(); ++i) {
            const unsigned c = fill.values[i], d = bitmap.pixels[i];
            bitmap.pixels[i] = uint8_t(c + d * (255 - c) / 255);
        }
        return;
    }
    if (paint.shadow) {
        Coverage shadow(bitmap.width, bitmap.height, shadowValues);
        for (size_t i = 0; i < shadow.values.size(); ++i) shadow.values[i] = std::max(fill.values[i], stroke.values[i]);
        blur(shadow, int(std::lround(paint.shadowBlur / 2)), blurValues);
        // The default shadow colour of a bitmap context: black at one third.
        const float black[4] = {0, 0, 0, 1.0f / 3};
        paintOver(bitmap, shadow, black, int(std::lround(paint.shadowOffset.width)),
                  -int(std::lround(paint.shadowOffset.height)));
    }
    paintOver(bitmap, fill, paint.fill, 0, 0);
    if (stroking) paintOver(bitmap, stroke, paint.strokeColor, 0, 0);
}

}  // namespace platform
