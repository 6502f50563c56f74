// Quads built per particle (corners, rotation, colour bytes, texture coordinates at
// content scale 2), one particle drawn on a real GL context and read back, capacity
// changes, and the list's texture: by file, embedded, refused, capped.

// STD
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/ImageEncoder.h"
#include "tests/engine/graphics/ParticleTestSupport.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GLTest.h"
#include "tests/support/Paths.h"

using platform::PropertyList;

namespace {

class VXParticleSystemQuadTest : public GLTest {
protected:
    // Seeds random with 3 so emission replays, and gives each test a fresh resource root named
    // particles, from which the lists and images below are loaded by relative name.
    void SetUp() override {
        GLTest::SetUp();
        srandom(3);
        root_ = texture_test::freshResourceRoot("particles");
    }
    // The texture and shader caches are purged before the root is deleted, so no cached texture
    // outlives its files or is found by the next test.
    void TearDown() override {
        particle_test::endDirector();
        VXTextureCache::purgeSharedTextureCache();
        VXShaderCache::purgeSharedShaderCache();
        glStateInvalidate();
        std::filesystem::remove_all(root_);
    }
    // Builds a standalone quad system through vxNew and initWithTotalParticles; the Ref keeps it
    // alive for the rest of the test.
    static Ref<VXParticleSystemQuad> make(uint64_t capacity) {
        return vxNew<VXParticleSystemQuad>([&](VXParticleSystemQuad& s) { return s.initWithTotalParticles(capacity); });
    }
    /// A PNG of one colour, as file bytes.
    std::vector<uint8_t> png(_vxColor4B colour, int size = 4) {
        // Encodes size × size pixels of one colour to a PNG in the root, reads the file back and
        // deletes it, returning the encoded bytes; the default size 4 gives 16 pixels, 64 RGBA
        // bytes.
        std::vector<uint8_t> rgba;
        for (int i = 0; i < size * size; ++i) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
        const auto path = root_ / "encoded.png";
        platform::writePNG(path.string(), size, size, rgba);
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        return bytes;
    }
    void writeList(const std::string& name, const PropertyList& list) {
        ASSERT_TRUE(writeBytes(root_ / name, list.toBinary()));
    }

    std::filesystem::path root_;
};

TEST_F(VXParticleSystemQuadTest, CornersAtRotationZeroAndNinety) {
    struct Case {
        float rotation;
        _vxVertex2F tl, bl, tr, br;
    };
    // A 10-point square at (50, 60); 90 degrees turns it clockwise: top-left goes to top-right.
    const Case cases[] = {
        {0, {45, 65}, {45, 55}, {55, 65}, {55, 55}},
        {90, {55, 65}, {45, 65}, {55, 55}, {45, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Ref<VXParticleSystemQuad> system = make(1);
        // Zero-initialised, so only the size, rotation and colour set here and the point passed
        // below shape the quad.
        sVXParticle particle{};
        particle.size = 10;
        particle.rotation = c.rotation;
        particle.color = {1, 1, 1, 1};
        system->updateQuadWithParticle(&particle, CGPointMake(50, 60));
        const _vxV3F_C4B_T2F_Quad& q = system->quads()[0];
        const std::pair<const _vxV3F_C4B_T2F*, _vxVertex2F> corners[] = {
            {&q.tl, c.tl}, {&q.bl, c.bl}, {&q.tr, c.tr}, {&q.br, c.br}};
        // Half of size 10 is 5 on each side of (50, 60): at rotation 0 the top-left corner is (45,
        // 65); at 90 it lands at (55, 65).
        for (const auto& [vertex, expected] : corners) {
            EXPECT_NEAR(vertex->vertices.x, expected.x, 1e-4);
            EXPECT_NEAR(vertex->vertices.y, expected.y, 1e-4);
            EXPECT_EQ(vertex->vertices.z, 0.0f);
        }
    }
}

TEST_F(VXParticleSystemQuadTest, ColourBytesPlainAndPremultiplied) {
    struct Case {
        bool premultiply;
        _vxColor4F colour;
        _vxColor4B expected;
    };
    // Bytes are the component times 255 rounded down: 0.5 gives 127, 0.25 gives 63; premultiplied,
    // each is first scaled by alpha 0.5, so 0.25 gives 31.
    const Case cases[] = {
        {false, {1, 0.5f, 0.25f, 0.5f}, {255, 127, 63, 127}},
        {true, {1, 0.5f, 0.25f, 0.5f}, {127, 63, 31, 127}},
        // A last step may overshoot: bytes stay within range.
        {false, {1.2f, -0.1f, 0, 1}, {255, 0, 0, 255}},
        // NaN colours from a list must not reach the byte conversion.
        {false, {NAN, 1, NAN, NAN}, {0, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        Ref<VXParticleSystemQuad> system = make(1);
        system->setOpacityModifyRGB(c.premultiply);
        sVXParticle particle{};
        particle.size = 2;
        particle.color = c.colour;
        system->updateQuadWithParticle(&particle, CGPointZero);
        const _vxV3F_C4B_T2F_Quad& q = system->quads()[0];
        for (const _vxV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) EXPECT_EQ(v->colors, c.expected);
    }
}

TEST_F(VXParticleSystemQuadTest, TextureCoordinatesAtContentScaleTwo) {
    // At content scale 2 the rect (8, 4, 16, 8) in points covers pixels 16 to 48 across and 8 to
    // 24 down in the 64 × 32 texture, hence u and v both run from 0.25 to 0.75, with the top at
    // the smaller v.
    static_cast<VXDirectorIOS*>(VXDirector::sharedDirector())->setContentScaleFactor(2);
    Ref<VXTexture2D> texture = texture_test::whiteTexture(64, 32);
    Ref<VXParticleSystemQuad> system = make(3);
    system->setTexture(texture, CGRectMake(8, 4, 16, 8));
    // setTexture writes coordinates into every quad of the capacity, not just those of living
    // particles, so all three are checked.
    for (uint64_t i = 0; i < 3; ++i) {
        const _vxV3F_C4B_T2F_Quad& q = system->quads()[i];
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.25f);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.25f);
        EXPECT_FLOAT_EQ(q.bl.texCoords.u, 0.25f);
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, 0.75f);
        EXPECT_FLOAT_EQ(q.tr.texCoords.u, 0.75f);
        EXPECT_FLOAT_EQ(q.tr.texCoords.v, 0.25f);
        EXPECT_FLOAT_EQ(q.br.texCoords.u, 0.75f);
        EXPECT_FLOAT_EQ(q.br.texCoords.v, 0.75f);
    }
}

TEST_F(VXParticleSystemQuadTest, DrawsOneParticleInOneCall) {
    Ref<VXTexture2D> texture = texture_test::whiteTexture(2, 2);
    Ref<VXParticleSystemQuad> system = make(4);
    particle_test::makeSteady(*system, 1000);
    system->setTexture(texture);
    // Blending ONE, ZERO writes the source colour unchanged, and equal start and end colours keep
    // it pure red, so the read-back pixel can be compared exactly.
    system->setBlendFunc({GL_ONE, GL_ZERO});
    system->setStartColor({1, 0, 0, 1});
    system->setEndColor({1, 0, 0, 1});
    system->setStartSize(1);  // identity matrices: one unit is half the viewport
    // Capacity 1 with rate 1000: the 0.01 s update would emit ten, but only one fits.
    system->setTotalParticles(1);
    system->update(0.01);
    ASSERT_EQ(system->particleIdx(), 1u);

    texture_test::RenderTarget target(kWidth, kHeight);
    const uint64_t drawsBefore = __vxNumberOfDraws;
    system->visit();
    glStateFlush();  // the quad waits in the shared queue until something else reaches GL
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore + 1);
    // The particle sits at the viewport's centre, so the middle pixel is red while one near the
    // corner keeps the cleared colour.
    EXPECT_EQ(target.pixel(32, 32), (_vxColor4B{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(4, 4), (_vxColor4B{0, 0, 0, 0}));

    // With no living particle nothing is sent.
    target.clear();
    // Reset makes the living particle die at the next update and stop keeps new ones from being
    // born, so that update leaves none and visit must add no draw.
    system->resetSystem();
    system->stopSystem();
    system->update(0.01);
    system->visit();
    glStateFlush();
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore + 1);
    EXPECT_EQ(target.pixel(32, 32), (_vxColor4B{0, 0, 0, 0}));
}

TEST_F(VXParticleSystemQuadTest, DrawsWithoutATexture) {
    Ref<VXParticleSystemQuad> system = make(8);
    particle_test::makeSteady(*system, 1000);
    system->update(0.1);
    texture_test::RenderTarget target(kWidth, kHeight);
    system->visit();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VXParticleSystemQuadTest, RaisingTheCapacityReallocatesAndResets) {
    Ref<VXTexture2D> texture = texture_test::whiteTexture(2, 2);
    Ref<VXParticleSystemQuad> system = make(4);
    particle_test::makeSteady(*system, 1000);
    system->setTexture(texture);
    system->update(1);
    ASSERT_EQ(system->particleCount(), 4u);
    // Raising the capacity reallocates particles and quads and resets the system, as the count
    // after the next update shows.
    system->setTotalParticles(100);
    EXPECT_EQ(system->totalParticles(), 100u);
    // The last new quad already has u 1 at its bottom-right, because the whole 2 × 2 texture is
    // applied to the reallocated quads.
    EXPECT_FLOAT_EQ(system->quads()[99].br.texCoords.u, 1.0f);  // new quads are textured too
    system->update(1);
    // The four from before the reset die in this update; the rest fill up.
    EXPECT_EQ(system->particleCount(), 96u);
    // One past kVXParticleMaxCapacity is refused, leaving capacity and buffers at 100, which the
    // draw below then uses without error.
    system->setTotalParticles(kVXParticleMaxCapacity + 1);
    EXPECT_EQ(system->totalParticles(), 100u);
    texture_test::RenderTarget target(kWidth, kHeight);
    system->visit();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VXParticleSystemQuadTest, SpriteFrameOfAnotherTextureTakesItWhole) {
    Ref<VXTexture2D> first = texture_test::whiteTexture(4, 4), second = texture_test::whiteTexture(8, 8);
    Ref<VXParticleSystemQuad> system = make(1);
    system->setTexture(first, CGRectMake(0, 0, 2, 2));
    system->setDisplayFrame(VXSpriteFrame::frameWithTexture(first, CGRectMake(0, 0, 4, 4)));
    // A frame on the texture already in use keeps the earlier rect: 2 of 4 pixels wide gives u 0.5
    // at the right edge.
    EXPECT_FLOAT_EQ(system->quads()[0].br.texCoords.u, 0.5f);  // same texture: unchanged
    // A frame on another texture switches to it and spans it whole, so u reaches 1 though the
    // frame's rect is only 2 of 8 pixels wide.
    system->setDisplayFrame(VXSpriteFrame::frameWithTexture(second, CGRectMake(0, 0, 2, 2)));
    EXPECT_EQ(system->texture(), second.get());
    EXPECT_FLOAT_EQ(system->quads()[0].br.texCoords.u, 1.0f);
}

TEST_F(VXParticleSystemQuadTest, TextureFromTheNamedFile) {
    ASSERT_TRUE(writeBytes(root_ / "dot.png", png({255, 255, 255, 255})));
    PropertyList list = particle_test::minimalList(5);
    list.set("textureFileName", PropertyList::ofString("dot.png"));
    writeList("effect.plist", list);
    VXParticleSystemQuad* system = VXParticleSystemQuad::particleWithFile("effect.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->texture(), nullptr);
    // The system's texture is the same object the shared cache holds for dot.png, so the list's
    // name resolves against the resource root through that cache.
    EXPECT_EQ(system->texture(), VXTextureCache::sharedTextureCache()->addImage("dot.png"));
}

TEST_F(VXParticleSystemQuadTest, EmbeddedImagesAreKeyedByTheirList) {
    // Two lists in one directory, each with its own embedded image and no file: each keeps its own.
    const _vxColor4B colours[] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 2; ++i) {
        PropertyList list = particle_test::minimalList(5);
        // An embedded image is PNG bytes, deflated and then base64-encoded, stored under
        // textureImageData with no textureFileName.
        list.set("textureImageData", PropertyList::ofString(particle_test::base64(particle_test::deflate(png(colours[i])))));
        writeList("embedded" + std::to_string(i) + ".plist", list);
    }
    VXParticleSystemQuad* first = VXParticleSystemQuad::particleWithFile("embedded0.plist");
    VXParticleSystemQuad* second = VXParticleSystemQuad::particleWithFile("embedded1.plist");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->texture() && second->texture());
    EXPECT_NE(first->texture(), second->texture());
    // Byte 0 of the first texture and byte 2 of the second are 255, which tells the red image from
    // the blue one.
    EXPECT_EQ(texture_test::readTexture(first->texture())[0], 255);
    EXPECT_EQ(texture_test::readTexture(second->texture())[2], 255);
    // The same list again shares its texture.
    EXPECT_EQ(VXParticleSystemQuad::particleWithFile("embedded0.plist")->texture(), first->texture());
}

TEST_F(VXParticleSystemQuadTest, AListIsReadAgainWhenItsFileChangesAndItsImageAfterAPurge) {
    PropertyList list = particle_test::minimalList(5);
    list.set("textureImageData", PropertyList::ofString(particle_test::base64(particle_test::deflate(png({255, 0, 0, 255})))));
    writeList("kept.plist", list);
    ASSERT_NE(VXParticleSystemQuad::particleWithFile("kept.plist"), nullptr);
    // Purging drops the texture; loading the same list again must decode its embedded image anew
    // and give red again.
    VXTextureCache::purgeSharedTextureCache();
    VXParticleSystemQuad* again = VXParticleSystemQuad::particleWithFile("kept.plist");
    ASSERT_TRUE(again && again->texture());
    EXPECT_EQ(texture_test::readTexture(again->texture())[0], 255);

    // The rewritten file must be seen: the next load reports capacity 300, not the first list's 5.
    list.set("maxParticles", PropertyList::ofInteger(300));
    writeList("kept.plist", list);
    VXParticleSystemQuad* changed = VXParticleSystemQuad::particleWithFile("kept.plist");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->totalParticles(), 300u);
}

TEST_F(VXParticleSystemQuadTest, RefusesUnsafeNamesAndOversizedImages) {
    struct Case {
        const char* name;
        PropertyList list;
    };
    // Four lists that must give no texture: a name climbing out of the root, an absolute path, 20
    // << 20 = 20,971,520 zero bytes that deflate small, and text that is not the expected
    // encoding.
    PropertyList escaping = particle_test::minimalList(5);
    escaping.set("textureFileName", PropertyList::ofString("../outside.png"));
    PropertyList absolute = particle_test::minimalList(5);
    absolute.set("textureFileName", PropertyList::ofString("/etc/passwd"));
    PropertyList huge = particle_test::minimalList(5);
    huge.set("textureImageData",
             PropertyList::ofString(particle_test::base64(particle_test::deflate(std::vector<uint8_t>(20 << 20, 0)))));
    PropertyList garbage = particle_test::minimalList(5);
    garbage.set("textureImageData", PropertyList::ofString("not base64 of anything"));
    for (const Case& c : {Case{"escaping", escaping}, Case{"absolute", absolute}, Case{"huge", huge},
                          Case{"garbage", garbage}}) {
        SCOPED_TRACE(c.name);
        // Every case reuses bad.plist, so each rewrite must be read afresh; the purge at the end
        // keeps one case's texture from showing in the next.
        writeList("bad.plist", c.list);
        VXParticleSystemQuad* system = VXParticleSystemQuad::particleWithFile("bad.plist");
        // The system still runs and draws, without a texture.
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->texture(), nullptr);
        VXTextureCache::purgeSharedTextureCache();
    }
}

TEST_F(VXParticleSystemQuadTest, TheGamesEffectsLoadAndTheBurstsEnd) {
    struct Case {
        const char* file;
        bool burst;  // the game removes bursts automatically once their particles are gone
    };
    const Case cases[] = {{"destoryEffect.plist", true},
                          {"fireworkEffect.plist", true},
                          {"fireworkHead.plist", false},
                          {"backgroundEffect.plist", false}};
    VXFileUtils::setResourceRoot(glintorResourceDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Ref<VXNode> layer = vxNew<VXNode>();
        VXParticleSystemQuad* system = VXParticleSystemQuad::particleWithFile(c.file);
        ASSERT_NE(system, nullptr);
        EXPECT_NE(system->texture(), nullptr);
        EXPECT_TRUE(system->blendAdditive());
        system->setAutoRemoveOnFinish(true);
        layer->addChild(system);
        // Up to 5 × 60 frames of 1/60 s, ending early once the system has removed itself; most
        // keeps the peak count, read only while the system is still a child because removal can
        // end its life.
        uint64_t most = 0;
        for (int frame = 0; frame < 5 * 60 && layer->childrenCount() > 0; ++frame) {
            system->update(1.0 / 60);
            if (layer->childrenCount() > 0) most = std::max(most, system->particleCount());
        }
        EXPECT_GT(most, 10u);
        // Only the burst effects should have left the layer; the others are removed here so the
        // next case starts clear.
        EXPECT_EQ(layer->childrenCount() == 0, c.burst);
        if (!c.burst) layer->removeAllChildrenWithCleanup(true);
    }
}

}  // namespace
