// The text renderer's glyph cache: what it keeps of a glyph, how keys tell glyphs apart,
// its byte bound and its purge.

// STD
#include <algorithm>
#include <numeric>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/GlyphCache.h"

namespace {

using platform::CachedGlyph;
using platform::GlyphCache;
using platform::GlyphImage;
using platform::GlyphKey;
using platform::GlyphLayer;

// Every key built by keyOf points at this one object, so a separate int of equal value, as
// otherFace below, gives a distinct face.
const int kFace = 0;  // only its address is used

// Defaults are the fill layer, no stroke and pixel size 20, so each test varies only the fields it
// names.
GlyphKey keyOf(uint32_t index, GlyphLayer layer = GlyphLayer::Fill, int32_t strokeRadius = 0, uint32_t pixelSize = 20) {
    return {&kFace, pixelSize, index, layer, strokeRadius};
}

TEST(GlyphCache, KeepsACopyOfTheCoverageRowsAndWhereTheySit) {
    GlyphCache cache(1 << 20);
    // Three rows of two bytes, four bytes apart, as FreeType pads a bitmap's rows.
    std::vector<uint8_t> rows(12);
    std::iota(rows.begin(), rows.end(), uint8_t(1));
    // The checks below read the image back as buffer, width 2, rows 3, pitch 4, left -1 and top 9;
    // the advance is 11 × 64 = 704.
    cache.add(keyOf(7), true, 11 * 64, {rows.data(), 2, 3, 4, -1, 9});
    // Zeroing the caller's buffer after add shows the cache holds its own copy of the rows.
    rows.assign(rows.size(), 0);

    const CachedGlyph* kept = cache.find(keyOf(7));
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->loaded);
    EXPECT_EQ(kept->advance, 11 * 64);
    const GlyphImage image = GlyphCache::image(*kept);
    EXPECT_EQ(image.left, -1);
    EXPECT_EQ(image.top, 9);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.rows, 3);
    // Rows 1 to 12 at pitch 4 are {1,2,3,4}, {5,6,7,8} and {9,10,11,12}. Only the first two bytes
    // of each row are kept, and pitch times rows is 6, so the copy is packed to the glyph's width.
    EXPECT_EQ(std::vector<uint8_t>(image.buffer, image.buffer + image.pitch * image.rows),
              (std::vector<uint8_t>{1, 2, 5, 6, 9, 10}));
}

TEST(GlyphCache, EachPartOfTheKeyTellsGlyphsApart) {
    GlyphCache cache(1 << 20);
    cache.add(keyOf(7), true, 64);
    const int otherFace = 0;
    const GlyphKey others[] = {
        keyOf(8),
        keyOf(7, GlyphLayer::Advance),
        keyOf(7, GlyphLayer::Stroke, 96),
        keyOf(7, GlyphLayer::Fill, 0, 21),
        {&otherFace, 20, 7, GlyphLayer::Fill, 0},
    };
    // Each key differs from the stored one in exactly one field: the index, the layer, the stroke
    // radius, the pixel size or the face address.
    for (const GlyphKey& other : others) EXPECT_EQ(cache.find(other), nullptr);
    cache.add(keyOf(7, GlyphLayer::Stroke, 96), true, 64);
    EXPECT_EQ(cache.find(keyOf(7, GlyphLayer::Stroke, 128)), nullptr) << "strokes of another width";
    ASSERT_NE(cache.find(keyOf(7)), nullptr);
    // An entry added with loaded false and no image is still found, so a failed load reads
    // differently from a glyph never seen.
    cache.add(keyOf(9), false, 0);
    ASSERT_NE(cache.find(keyOf(9)), nullptr);
    EXPECT_FALSE(cache.find(keyOf(9))->loaded) << "a glyph that failed to load is remembered";
}

TEST(GlyphCache, StartsOverWhenFullAndKeepsNoGlyphLargerThanTheBound) {
    const size_t bound = 8192;
    GlyphCache cache(bound);
    const std::vector<uint8_t> coverage(40 * 40, 200);
    const GlyphImage image{coverage.data(), 40, 40, 40, 0, 40};
    uint32_t index = 0;
    size_t most = 0;
    // The count can fall below its peak only when an add empties the cache. Each glyph carries
    // 1600 coverage bytes, so only a handful fit under 8192, and the loop ends on the add that
    // restarted the cache.
    for (; cache.count() >= most; ++index) {
        most = std::max(most, cache.count());
        cache.add(keyOf(index), true, 64, image);
        EXPECT_LE(cache.bytes(), bound);
    }
    EXPECT_GE(most, 4u);
    EXPECT_EQ(cache.count(), 1u) << "the glyph that did not fit starts the cache anew";
    // The glyph at index - 1 is the one whose add restarted the cache, and glyph 0 was dropped
    // with the rest.
    EXPECT_NE(cache.find(keyOf(index - 1)), nullptr);
    EXPECT_EQ(cache.find(keyOf(0)), nullptr);

    const std::vector<uint8_t> huge(100 * 100, 1);
    // The 10000 coverage bytes alone pass the 8192 bound, so this glyph is refused and the cache
    // is not cleared for it.
    cache.add(keyOf(1000), true, 64, {huge.data(), 100, 100, 100, 0, 100});
    EXPECT_EQ(cache.find(keyOf(1000)), nullptr);
    EXPECT_EQ(cache.count(), 1u) << "a glyph too large for the bound leaves the others";
}

TEST(GlyphCache, PurgeForgetsEveryGlyph) {
    GlyphCache cache(1 << 20);
    const std::vector<uint8_t> coverage(16, 255);
    for (uint32_t i = 0; i < 10; ++i) cache.add(keyOf(i), true, 64, {coverage.data(), 4, 4, 4, 0, 4});
    ASSERT_EQ(cache.count(), 10u);
    cache.purge();
    EXPECT_EQ(cache.count(), 0u);
    // Purge resets the byte total as well as the entries.
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(cache.find(keyOf(3)), nullptr);
}

}  // namespace
