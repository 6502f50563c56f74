// Faces and glyphs through FreeType: a face is loaded once per file and index, characters
// a face lacks come from the fallback, fills and strokes render as coverage.

// STD
#include <algorithm>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/FontLookup.h"
#include "platform/GlyphRaster.h"

namespace {

using platform::GlyphLayer;
using platform::GlyphRaster;
using platform::GlyphRendering;

// A fixed system path; these tests need DejaVu Sans installed there.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The same path and index return the same face pointer, so faces are cached; a missing file and a
// file that is not a font both return null.
TEST(FreeTypeGlyphRaster, AFaceIsLoadedOncePerFileAndIndex) {
    const auto face = platform::loadFontFace(kDejaVu, 0);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(platform::loadFontFace(kDejaVu, 0), face);
    EXPECT_EQ(platform::loadFontFace("/nonexistent/font.ttf", 0), nullptr);
    EXPECT_EQ(platform::loadFontFace("/etc/hostname", 0), nullptr);
}

TEST(FreeTypeGlyphRaster, MissingCharactersComeFromTheFallbackFace) {
    const auto primary = platform::loadFontFace(kDejaVu, 0);
    const auto file = platform::findFallbackFont();
    ASSERT_TRUE(primary && file);
    const auto fallback = platform::loadFontFace(file->path, file->index);
    ASSERT_NE(fallback, nullptr);
    // Built from a primary face, an optional fallback face and a pixel size.
    const GlyphRaster raster(*primary, fallback.get(), 20);
    const auto latin = raster.key(U'A', GlyphLayer::Fill);
    // The primary face lacks this character, so its key names the fallback face with a nonzero
    // glyph index.
    const auto chinese = raster.key(U'\u79FB', GlyphLayer::Fill);  // 移
    EXPECT_NE(latin.index, 0u);
    EXPECT_NE(chinese.index, 0u);
    EXPECT_NE(chinese.face, latin.face);
    EXPECT_EQ(latin.pixelSize, 20u);
    // Without a fallback the primary face answers its missing glyph.
    const GlyphRaster alone(*primary, nullptr, 20);
    // With no fallback, the key keeps the primary face and glyph index 0, its missing glyph.
    EXPECT_EQ(alone.key(U'\u79FB', GlyphLayer::Fill).index, 0u);
    EXPECT_EQ(alone.key(U'\u79FB', GlyphLayer::Fill).face, latin.face);
}

TEST(FreeTypeGlyphRaster, AStrokeCoversMoreThanTheFill) {
    const auto face = platform::loadFontFace(kDejaVu, 0);
    ASSERT_NE(face, nullptr);
    // At 32 px the line height exceeds the ascender, which exceeds 20.
    const GlyphRaster raster(*face, nullptr, 32);
    EXPECT_GT(raster.lineHeight(), raster.ascender());
    EXPECT_GT(raster.ascender(), 20);
    auto fill = raster.key(U'O', GlyphLayer::Fill);
    EXPECT_GT(raster.loadAdvance(fill), 0);
    long fillAdvance = 0;
    platform::GlyphImage image;
    ASSERT_EQ(raster.render(fill, fillAdvance, image), GlyphRendering::Rendered);
    const int fillWidth = image.width, fillRows = image.rows;
    EXPECT_GT(fillWidth, 10);
    // Counts pixels above half coverage to show the fill put ink in the buffer.
    EXPECT_GT(std::count_if(image.buffer, image.buffer + size_t(image.rows) * image.pitch, [](uint8_t v) { return v > 128; }), 0);
    // A copy of the fill key, so the stroke differs only in layer and radius.
    auto stroke = fill;
    stroke.layer = GlyphLayer::Stroke;
    stroke.strokeRadius = GlyphRaster::strokeRadius(6);
    long strokeAdvance = 0;
    ASSERT_EQ(raster.render(stroke, strokeAdvance, image), GlyphRendering::Rendered);
    // Stroking leaves the advance as it is.
    EXPECT_EQ(strokeAdvance, fillAdvance);
    // The outline grows the bitmap on every side, so both the width and the row count gain at
    // least 5 pixels.
    EXPECT_GE(image.width, fillWidth + 5);
    EXPECT_GE(image.rows, fillRows + 5);
}

TEST(FreeTypeGlyphRaster, AGlyphTheFaceDoesNotHaveIsNotLoaded) {
    const auto face = platform::loadFontFace(kDejaVu, 0);
    ASSERT_NE(face, nullptr);
    const GlyphRaster raster(*face, nullptr, 16);
    auto key = raster.key(U'A', GlyphLayer::Fill);
    // An index past any glyph of the face.
    key.index = 0xFFFFFF;
    long advance = 0;
    platform::GlyphImage image;
    // Rendering reports NotLoaded, and the advance for that key is 0.
    EXPECT_EQ(raster.render(key, advance, image), GlyphRendering::NotLoaded);
    EXPECT_EQ(raster.loadAdvance(key), 0);
}

}  // namespace
