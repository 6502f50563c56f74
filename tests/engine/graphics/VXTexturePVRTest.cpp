// PVR version 2 and 3 headers built byte by byte: level sizes, malformed headers
// (refused under the sanitizers), and real uploads from plain, ".gz" and ".vxz" files.

// STD
#include <cstring>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Third party
#include <zlib.h>

// Vexel
#include "engine/graphics/VXTexturePVR.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GLTest.h"

namespace {

// Writes v little-endian at offset at, lowest byte first: 52 becomes 52, 0, 0, 0.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
}

// Builds a version 2 file: a 52-byte header and then payload bytes of 0x5A. Height sits at 4 and
// width at 8, so the two are easy to swap by mistake. The level count at 12 is written as 0, so
// the reader must work out the levels from dataLength. The defaults give an 8×8 header of type
// 0x12, which the cases below map to RGBA 8888.
struct V2 {
    uint32_t width = 8, height = 8, type = 0x12, dataLength = 0, alphaMask = 0xFF, tag = 0x21525650;
    std::vector<uint8_t> bytes(size_t payload) const {
        std::vector<uint8_t> b(52 + payload, 0x5A);
        put32(b, 0, 52);
        put32(b, 4, height);
        put32(b, 8, width);
        put32(b, 12, 0);
        put32(b, 16, type);
        put32(b, 20, dataLength);
        put32(b, 24, 32);
        for (size_t at : {28, 32, 36}) put32(b, at, 0);
        put32(b, 40, alphaMask);
        put32(b, 44, tag);
        put32(b, 48, 1);
        return b;
    }
};

// Builds a version 3 file: a 52-byte header, metadata zero bytes, then payload zero bytes. The
// 64-bit format is split low word first across offsets 8 and 12, and offsets 16 to 23 stay zero.
// The defaults describe one 2×2 RGBA 8888 level, which takes 16 bytes.
struct V3 {
    uint32_t flags = 0, width = 2, height = 2, levels = 1, metadata = 0;
    uint64_t format = 0x0808080861626772ull;  // r g b a 8 8 8 8
    std::vector<uint8_t> bytes(size_t payload) const {
        std::vector<uint8_t> b(52 + metadata + payload, 0);
        put32(b, 0, 0x03525650);
        put32(b, 4, flags);
        put32(b, 8, uint32_t(format));
        put32(b, 12, uint32_t(format >> 32));
        put32(b, 24, height);
        put32(b, 28, width);
        put32(b, 32, 1);
        put32(b, 36, 1);
        put32(b, 40, 1);
        put32(b, 44, levels);
        put32(b, 48, metadata);
        return b;
    }
};

class VXTexturePVRTest : public GLTest {
protected:
    // Resets the class-wide premultiplied default that PremultipliedFlagOrClassDefault turns on,
    // so later tests start from false.
    void TearDown() override {
        VXTexture2D::PVRImagesHavePremultipliedAlpha(false);
        VXShaderCache::purgeSharedShaderCache();
        glStateInvalidate();
    }
    // An empty reader whose init does nothing, so the unpack methods can be tried directly on byte
    // buffers.
    static Ref<VXTexturePVR> parser() { return vxNew<VXTexturePVR>([](VXTexturePVR&) { return true; }); }
};

TEST_F(VXTexturePVRTest, Version2LevelSizes) {
    struct Case { uint32_t type, width, height, dataLength; std::vector<uint32_t> levels; VXTexture2DPixelFormat format; };
    const Case cases[] = {
        // PVRTC 4 bpp 8×8: 2×2 blocks of 8 bytes at every level, as long as the data lasts.
        {0x19, 8, 8, 128, {32, 32, 32, 32}, kVXTexture2DPixelFormat_PVRTC4},
        {0x19, 8, 8, 64, {32, 32}, kVXTexture2DPixelFormat_PVRTC4},
        // PVRTC 2 bpp 16×8: 8×4 blocks, 2×2 at least.
        {0x18, 16, 8, 64, {32, 32}, kVXTexture2DPixelFormat_PVRTC2},
        // Uncompressed levels are exactly their pixels: 4×4 RGBA 8888 then 2×2 and 1×1.
        {0x12, 4, 4, 64 + 16 + 4, {64, 16, 4}, kVXTexture2DPixelFormat_RGBA8888},
        {0x13, 2, 2, 8 + 2, {8, 2}, kVXTexture2DPixelFormat_RGB565},
        {0x12, 4, 4, 0, {}, kVXTexture2DPixelFormat_RGBA8888},
    };
    for (const Case& c : cases) {
        // Aggregate order is width, height, type, dataLength, and the payload matches the
        // dataLength the header claims.
        V2 header{c.width, c.height, c.type, c.dataLength};
        const auto bytes = header.bytes(c.dataLength);
        Ref<VXTexturePVR> pvr = parser();
        ASSERT_TRUE(pvr->unpackPVRv2Data(bytes.data(), bytes.size())) << c.type;
        ASSERT_EQ(pvr->numberOfMipmaps(), c.levels.size());
        // Levels follow the header with no gap. For the 4×4 RGBA case the addresses are 52, 116
        // and 132.
        size_t offset = 52;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(pvr->mipmap(i).len, c.levels[i]);
            EXPECT_EQ(pvr->mipmap(i).address, bytes.data() + offset);
            offset += c.levels[i];
        }
        EXPECT_EQ(pvr->format(), c.format);
        EXPECT_EQ(pvr->width(), c.width);
        // Neither these headers nor this reader ask for premultiplied alpha.
        EXPECT_FALSE(pvr->forcePremultipliedAlpha());
    }
}

// A metadata block of 12 bytes moves level 0 to 52 + 12 = 64. Flags 2 sets the premultiplied
// state. In PVRTC 2 bpp, 8×8 and 4×4 both round up to 2×2 blocks of 8 bytes, so each level is 32
// and the 64-byte payload holds exactly two levels.
TEST_F(VXTexturePVRTest, Version3LevelsFormatsAndFlags) {
    V3 header;
    header.format = 1;  // PVRTC 2 bpp RGBA
    header.width = header.height = 8;
    header.levels = 2;
    header.flags = 2;
    header.metadata = 12;
    const auto bytes = header.bytes(64);
    Ref<VXTexturePVR> pvr = parser();
    ASSERT_TRUE(pvr->unpackPVRv3Data(bytes.data(), bytes.size()));
    EXPECT_EQ(pvr->format(), kVXTexture2DPixelFormat_PVRTC2);
    EXPECT_TRUE(pvr->hasAlpha());
    EXPECT_TRUE(pvr->forcePremultipliedAlpha());
    EXPECT_TRUE(pvr->hasPremultipliedAlpha());
    ASSERT_EQ(pvr->numberOfMipmaps(), 2u);
    EXPECT_EQ(pvr->mipmap(0).address, bytes.data() + 52 + 12);
    EXPECT_EQ(pvr->mipmap(0).len, 32u);
    EXPECT_EQ(pvr->mipmap(1).len, 32u);
    // A version 2 reader does not take version 3 data, and the other way round.
    EXPECT_FALSE(pvr->unpackPVRv2Data(bytes.data(), bytes.size()));
    // The default V2 header in 256 payload bytes is valid version 2 data, yet the version 3 reader
    // must refuse it.
    const auto v2 = V2{}.bytes(256);
    EXPECT_FALSE(pvr->unpackPVRv3Data(v2.data(), v2.size()));
}

TEST_F(VXTexturePVRTest, MalformedHeadersAreRefused) {
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // dataLength is set to the payload first, so each case has only the field it changes wrong.
    auto v2 = [](auto change, size_t payload) { V2 h; h.dataLength = uint32_t(payload); change(h); return h.bytes(payload); };
    auto v3 = [](auto change, size_t payload) { V3 h; change(h); return h.bytes(payload); };
    // Worked sizes: "level cut short" is 4×4 RGBA, whose levels take 64, 16 and 4 bytes, so 70
    // bytes leave 6 for a 16-byte level. "more than 16 levels" has 1×1 levels of 4 bytes, and 68
    // bytes make 17 of them. A 4×4 RGBA level in version 3 needs 64 bytes, one more than the 63
    // given.
    std::vector<Case> cases = {
        {"short file", std::vector<uint8_t>(51, 0)},
        {"v2 wrong tag", v2([](V2& h) { h.tag = 0x21525651; }, 256)},
        {"v2 unsupported type", v2([](V2& h) { h.type = 0x14; }, 256)},
        {"v2 data length past the file", [] { V2 h; h.dataLength = 1000; return h.bytes(256); }()},
        {"v2 zero width", v2([](V2& h) { h.width = 0; }, 256)},
        {"v2 huge size", v2([](V2& h) { h.width = h.height = 0x80000000u; }, 256)},
        {"v2 level cut short", v2([](V2& h) { h.width = h.height = 4; h.dataLength = 70; }, 70)},
        {"v2 more than 16 levels", v2([](V2& h) { h.width = h.height = 1; }, 4 * 17)},
        {"v3 unknown format", v3([](V3& h) { h.format = 0x1234; }, 16)},
        {"v3 metadata past the end", v3([](V3& h) { h.metadata = 0xFFFFFFF0u; }, 16)},
        {"v3 more than 16 levels", v3([](V3& h) { h.levels = 17; }, 4096)},
        {"v3 level shorter than its size", v3([](V3& h) { h.width = h.height = 4; }, 63)},
        {"v3 missing levels", v3([](V3& h) { h.levels = 3; }, 16 + 4)},
        {"v3 zero height", v3([](V3& h) { h.height = 0; }, 16)},
    };
    // The metadata case claims more than the bytes hold: trim what the builder made.
    cases[9].bytes.resize(52 + 16);
    // After the trim only 16 bytes follow the header, while the metadata length still claims
    // 0xFFFFFFF0.
    put32(cases[9].bytes, 48, 0xFFFFFFF0u);
    for (const Case& c : cases) {
        Ref<VXTexturePVR> pvr = parser();
        // A case passes only if both readers refuse it. A refusal must also leave no levels
        // behind.
        EXPECT_FALSE(pvr->unpackPVRv2Data(c.bytes.data(), c.bytes.size()) ||
                     pvr->unpackPVRv3Data(c.bytes.data(), c.bytes.size()))
            << c.what;
        EXPECT_EQ(pvr->numberOfMipmaps(), 0u) << c.what;
    }
}

class VXTexturePVRFiles : public VXTexturePVRTest {
protected:
    // A 2×2 RGBA 8888 version 3 file with two levels: red, then one green texel.
    static std::vector<uint8_t> twoLevelFile(uint32_t flags) {
        // The file is 72 bytes: level 0 is four red texels at 52 to 67, and level 1 is one green
        // texel at 68 to 71.
        V3 header;
        header.flags = flags;
        header.levels = 2;
        auto bytes = header.bytes(16 + 4);
        for (int i = 0; i < 4; ++i) std::memcpy(&bytes[52 + 4 * i], "\xFF\x00\x00\xFF", 4);
        std::memcpy(&bytes[52 + 16], "\x00\xFF\x00\xFF", 4);
        return bytes;
    }
};

TEST_F(VXTexturePVRFiles, PlainGzipAndVXZFilesUploadAndDraw) {
    const auto root = texture_test::freshResourceRoot("pvr");
    const auto file = twoLevelFile(0);
    ASSERT_TRUE(writeBytes(root / "red.pvr", file));
    {
        // The same bytes, written as a gzip stream.
        gzFile gz = gzopen((root / "red.pvr.gz").c_str(), "wb");
        gzwrite(gz, file.data(), unsigned(file.size()));
        gzclose(gz);
    }
    {
        // The container has a 16-byte header with the zlib stream after it. The buffer starts at
        // the worst-case size, then is cut to the length compress reports.
        uLongf length = compressBound(uLong(file.size()));
        std::vector<uint8_t> container(16 + length, 0);
        compress(container.data() + 16, &length, file.data(), uLong(file.size()));
        container.resize(16 + length);
        std::memcpy(container.data(), "VXZ!", 4);
        container[6] = 0, container[7] = 2;  // type 0, version 2
        // The uncompressed length is stored big-endian at 12 to 15, so 72 becomes 0, 0, 0, 72.
        for (int i = 0; i < 4; ++i) container[12 + i] = uint8_t(file.size() >> (24 - 8 * i));
        ASSERT_TRUE(writeBytes(root / "red.pvr.vxz", container));
    }
    texture_test::RenderTarget target(kWidth, kHeight);
    // All three forms must give the same texture and the same picture.
    for (const char* name : {"red.pvr", "red.pvr.gz", "red.pvr.vxz"}) {
        Ref<VXTexture2D> texture = vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithPVRFile(name); });
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->pixelFormat(), kVXTexture2DPixelFormat_RGBA8888);
        EXPECT_EQ(texture->pixelsWide(), 2u);
        EXPECT_TRUE(texture->hasMipmaps());
        EXPECT_FLOAT_EQ(texture->maxS(), 1);
        GLint minFilter = 0;
        // This reads the parameter from the texture that is still bound after init. A texture with
        // mipmaps is expected to have the mipmap minification filter.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
        // No program is set for PVR textures: give it the usual one to draw.
        texture->setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTexture));
        target.clear();
        texture_test::drawFullViewport(texture);
        // The 2×2 texture fills the whole view, so level 0 is sampled and shows red, not the green
        // of level 1.
        EXPECT_EQ(target.pixel(32, 32), (_vxColor4B{255, 0, 0, 255})) << name;
    }
}

TEST_F(VXTexturePVRFiles, PremultipliedFlagOrClassDefault) {
    const auto root = texture_test::freshResourceRoot("pvr-flags");
    ASSERT_TRUE(writeBytes(root / "flagged.pvr", twoLevelFile(2)));
    ASSERT_TRUE(writeBytes(root / "plain.pvr", twoLevelFile(0)));
    auto load = [](const char* name) { return vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithPVRFile(name); }); };
    // The file's flag alone makes the texture premultiplied. The class default below also does so
    // for files without the flag.
    EXPECT_TRUE(load("flagged.pvr")->hasPremultipliedAlpha());
    EXPECT_FALSE(load("plain.pvr")->hasPremultipliedAlpha());
    VXTexture2D::PVRImagesHavePremultipliedAlpha(true);
    EXPECT_TRUE(load("plain.pvr")->hasPremultipliedAlpha());
}

TEST_F(VXTexturePVRFiles, UnsupportedOrMissingFilesFailCleanly) {
    const auto root = texture_test::freshResourceRoot("pvr-bad");
    // A well-formed PVRTC 4 bpp version 2 file of 8×8 with four 32-byte levels. The parser accepts
    // it in Version2LevelSizes, yet a texture can't be made from this file.
    V2 pvrtc{8, 8, 0x19, 128};
    ASSERT_TRUE(writeBytes(root / "compressed.pvr", pvrtc.bytes(128)));
    ASSERT_TRUE(writeBytes(root / "garbage.pvr", std::vector<uint8_t>(100, 7)));
    for (const char* name : {"compressed.pvr", "garbage.pvr", "missing.pvr"})
        EXPECT_FALSE(vxNew<VXTexture2D>([&](VXTexture2D& t) { return t.initWithPVRFile(name); })) << name;
    // Loading from a URL gives no texture.
    EXPECT_EQ(VXTexturePVR::pvrTextureWithContentsOfURL("http://example.invalid/a.pvr"), nullptr);
}

}  // namespace
