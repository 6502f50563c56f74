#pragma once
// Glyphs the text renderer has loaded, kept so that text drawn again asks FreeType for
// nothing: per face, pixel size and glyph, the advance layout measures with, and the
// coverage of its fill or of its stroke at one radius, with its place from the pen.
//
// Bounded by bytes: an entry that would pass the bound empties the cache and starts it
// over. Labels redraw a few dozen glyphs again and again, so a full cache is rare and
// refills cheaply; finding the least used glyph would cost more than rendering it anew.
//
// Not thread-safe: the text renderer keeps its cache under its mutex. Looking up a kept
// glyph allocates nothing.

// STD
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

enum class GlyphLayer : uint8_t {
    Advance,  ///< the advance only, as layout loads the glyph
    Fill,     ///< the glyph's coverage
    Stroke,   ///< the coverage of its outline stroked at strokeRadius
};

struct GlyphKey {
    const void* face = nullptr;  ///< the loaded face; faces live as long as the program
    uint32_t pixelSize = 0;
    uint32_t index = 0;  ///< glyph index in the face
    GlyphLayer layer = GlyphLayer::Fill;
    int32_t strokeRadius = 0;  ///< 26.6 pixels; 0 unless layer is Stroke

    bool operator==(const GlyphKey&) const = default;
};

/// Coverage rows of width bytes, pitch bytes apart, whose top-left corner is left pixels
/// right of the pen and top pixels above the baseline.
struct GlyphImage {
    const uint8_t* buffer = nullptr;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    int left = 0;
    int top = 0;
};

struct CachedGlyph {
    bool loaded = false;  ///< false when FreeType could not load it: drawing skips it, layout counts 0
    long advance = 0;     ///< 26.6 pixels
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  ///< rows × width, empty for an advance or a blank glyph
};

class GlyphCache {
public:
    /// maxBytes bounds the coverage and the entries' own size together.
    explicit GlyphCache(size_t maxBytes) : maxBytes_(maxBytes) {}

    /// The kept glyph, or nullptr. Valid until the next add or purge.
    const CachedGlyph* find(const GlyphKey& key) const;
    /// Keeps a glyph (advance in 26.6 pixels) and a copy of image's coverage, if any.
    /// A glyph larger than the whole bound is not kept.
    void add(const GlyphKey& key, bool loaded, long advance, const GlyphImage& image = {});
    /// The kept coverage of glyph as an image.
    static GlyphImage image(const CachedGlyph& glyph);

    /// Forgets every glyph and frees their memory.
    void purge();
    size_t count() const { return glyphs_.size(); }
    /// Coverage and entries, as counted against the bound.
    size_t bytes() const { return bytes_; }

private:
    struct KeyHash {
        size_t operator()(const GlyphKey& key) const;
    };
    std::unordered_map<GlyphKey, CachedGlyph, KeyHash> glyphs_;
    size_t maxBytes_;
    size_t bytes_ = 0;
};

}  // namespace platform
