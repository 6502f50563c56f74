/*
 * Keeps rendered glyphs in a hash map keyed by face, pixel size, glyph index, layer and stroke
 * radius, each with a tightly packed copy of its coverage. add charges every entry its coverage
 * area plus a fixed per-node cost against the byte bound, and it empties the whole map when the
 * next entry would pass that bound. find hands out pointers into the map, which a later add or
 * purge can invalidate.
 */
#include "platform/GlyphCache.h"

// STD
#include <algorithm>
#include <cassert>
#include <functional>

namespace platform {

namespace {

// What an entry costs besides its coverage: the map's node and its bucket.
constexpr size_t kEntryBytes = sizeof(std::pair<const GlyphKey, CachedGlyph>) + 3 * sizeof(void*);

}  // namespace

// Starts from the face address and folds in the other four fields by multiplying by 31. Every
// field that == compares enters the hash, so equal keys hash alike.
size_t GlyphCache::KeyHash::operator()(const GlyphKey& key) const {
    size_t h = std::hash<const void*>()(key.face);
    for (const size_t part : {size_t(key.pixelSize), size_t(key.index), size_t(key.layer), size_t(key.strokeRadius)})
        h = h * 31 + part;
    return h;
}

const CachedGlyph* GlyphCache::find(const GlyphKey& key) const {
    const auto found = glyphs_.find(key);
    return found == glyphs_.end() ? nullptr : &found->second;
}

void GlyphCache::add(const GlyphKey& key, bool loaded, long advance, const GlyphImage& image) {
    assert(image.width >= 0 && image.rows >= 0 && (image.rows == 0 || image.pitch >= image.width));
    const size_t area = size_t(image.width) * size_t(image.rows);
    const size_t cost = kEntryBytes + area;
    // An entry that alone exceeds the bound is dropped; in every other case purging first
    // guarantees it fits.
    if (cost > maxBytes_) return;
    if (bytes_ + cost > maxBytes_) purge();
    const auto [slot, added] = glyphs_.try_emplace(key);
    // A key already kept leaves the entry and bytes_ unchanged; right after a purge the map is
    // empty, so this cannot happen then.
    if (!added) return;
    CachedGlyph& glyph = slot->second;
    glyph.loaded = loaded;
    glyph.advance = advance;
    glyph.left = image.left;
    glyph.top = image.top;
    glyph.width = image.width;
    glyph.rows = image.rows;
    glyph.coverage.resize(area);
    for (int row = 0; row < image.rows; ++row)
        std::copy_n(image.buffer + size_t(row) * image.pitch, image.width, glyph.coverage.data() + size_t(row) * image.width);
    bytes_ += cost;
}

GlyphImage GlyphCache::image(const CachedGlyph& glyph) {
    // The pitch equals the width because add stored the coverage packed.
    return {glyph.coverage.data(), glyph.width, glyph.rows, glyph.width, glyph.left, glyph.top};
}

void GlyphCache::purge() {
    // Swapped rather than cleared: clear keeps the bucket array.
    std::unordered_map<GlyphKey, CachedGlyph, KeyHash>().swap(glyphs_);
    bytes_ = 0;
}

}  // namespace platform
