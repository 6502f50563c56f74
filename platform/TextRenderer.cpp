#include "platform/TextRenderer.h"

// STD
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

// POSIX
#include <strings.h>

// Platform
#include "platform/FontLookup.h"
#include "platform/GlyphCache.h"
#include "platform/GlyphRaster.h"

namespace platform {

namespace {

// Every use of a face, the glyph cache and the font lookup goes through this lock: FreeType
// faces are not thread-safe.
std::mutex& textMutex() {
    static std::mutex mutex;
    return mutex;
}

// Glyphs drawn or measured before, so that a label drawn again asks FreeType for nothing.
// A few hundred glyphs at label sizes fit well within the bound. Caller holds textMutex().
GlyphCache& glyphCache() {
    static GlyphCache cache(2 << 20);
    return cache;
}

bool isFontFileName(const std::string& name) {
    if (name.size() < 4) return false;
    const char* extension = name.c_str() + name.size() - 4;
    return strcasecmp(extension, ".ttf") == 0 || strcasecmp(extension, ".otf") == 0 || strcasecmp(extension, ".ttc") == 0;
}

// Caller holds textMutex().
std::shared_ptr<FontFace> faceForName(const std::string& name) {
    if (isFontFileName(name)) return std::filesystem::is_regular_file(name) ? loadFontFace(name, 0) : nullptr;
    const std::optional<FontFile> file = findFontFamily(name);
    return file ? loadFontFace(file->path, file->index) : nullptr;
}

// The face for characters the asked face lacks. Caller holds textMutex().
const FontFace* fallbackFace() {
    static std::shared_ptr<FontFace> face = [] {
        const std::optional<FontFile> file = findFallbackFont();
        return file ? loadFontFace(file->path, file->index) : nullptr;
    }();
    return face.get();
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

// Glyph metrics at one pixel size, through the glyph cache; the caller holds textMutex().
class Shaper {
public:
    explicit Shaper(const Font& font) : raster_(*font.face(), fallbackFace(), font.size()) {}

    /// The key of c's glyph in layer.
    GlyphKey key(char32_t c, GlyphLayer layer) const { return raster_.key(c, layer); }

    double advance(char32_t c) const {
        if (c == U'\n') return 0;
        const GlyphKey key = raster_.key(c, GlyphLayer::Advance);
        if (const CachedGlyph* kept = glyphCache().find(key)) return kept->advance / 64.0;
        const long advance = raster_.loadAdvance(key);
        glyphCache().add(key, true, advance);
        return advance / 64.0;
    }

    double lineHeight() const { return raster_.lineHeight(); }
    double ascender() const { return raster_.ascender(); }

    double width(std::u32string_view text) const {
        double w = 0;
        for (char32_t c : text) w += advance(c);
        return w;
    }

    const GlyphRaster& raster() const { return raster_; }

private:
    GlyphRaster raster_;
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

// Merges the fill or the stroke of the glyph at key into a layer, from the cache or rendered
// and then kept. Answers the advance in 26.6 pixels, or nothing for a glyph the face cannot
// load, which is skipped.
std::optional<long> drawGlyph(const GlyphRaster& raster, const GlyphKey& key, int penX, int baseline, Coverage& into) {
    GlyphCache& cache = glyphCache();
    if (const CachedGlyph* kept = cache.find(key)) {
        if (!kept->loaded) return std::nullopt;
        into.merge(GlyphCache::image(*kept), penX, baseline);
        return kept->advance;
    }
    long advance = 0;
    GlyphImage image;
    switch (raster.render(key, advance, image)) {
    case GlyphRendering::NotLoaded:
        cache.add(key, false, 0);
        return std::nullopt;
    case GlyphRendering::NoStroker:
        return advance;  // this draw has no stroke, and none is kept
    case GlyphRendering::Rendered:
        break;
    }
    into.merge(image, penX, baseline);
    cache.add(key, true, advance, image);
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
        const int32_t strokeRadius = GlyphRaster::strokeRadius(stroking ? paint.strokeWidth : 0);
        for (size_t i = 0; i < lines.count; ++i) {
            const TextLine& line = lines.storage[i];
            double x = rect.origin.x;
            if (alignment == TextAlignment::Center) x += (rect.size.width - line.width) / 2;
            else if (alignment == TextAlignment::Right) x += rect.size.width - line.width;
            const int baseline = int(std::lround(rect.origin.y + i * lineHeight + ascender));
            for (char32_t c : line.text) {
                const int penX = int(std::lround(x));
                const GlyphKey key = shaper.key(c, GlyphLayer::Fill);
                const std::optional<long> advance = drawGlyph(shaper.raster(), key, penX, baseline, fill);
                if (!advance) continue;
                if (stroking) {
                    GlyphKey outline = key;
                    outline.layer = GlyphLayer::Stroke;
                    outline.strokeRadius = strokeRadius;
                    drawGlyph(shaper.raster(), outline, penX, baseline, stroke);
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
