// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXShaderCache.h"
#include "tests/support/GLTest.h"

namespace {

// The eight built-in keys, walked by the build and purge tests.
const char* const kBuiltinKeys[] = {
    kVXShader_PositionTextureColor, kVXShader_PositionTextureColorAlphaTest, kVXShader_PositionColor,
    kVXShader_PositionTexture,      kVXShader_PositionTexture_uColor,        kVXShader_PositionTextureA8Color,
    kVXShader_Position_uColor,      kVXShader_PositionLengthTextureColor,
};

class VXShaderCacheTest : public GLTest {
protected:
    // Purging after each test means the next one starts from an empty cache.
    void TearDown() override { VXShaderCache::purgeSharedShaderCache(); }
};

// Each built-in program must link and use the MVP uniform but not the time or random ones; an
// unknown key yields nullptr.
TEST_F(VXShaderCacheTest, BuildsAndLinksTheEightBuiltInPrograms) {
    VXShaderCache* cache = VXShaderCache::sharedShaderCache();
    for (const char* key : kBuiltinKeys) {
        VXGLProgram* program = cache->programForKey(key);
        ASSERT_NE(program, nullptr) << key;
        GLint linked = GL_FALSE;
        glGetProgramiv(program->program(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << key;
        EXPECT_TRUE(program->usesMVP()) << key;
        EXPECT_FALSE(program->usesTime()) << key;
        EXPECT_FALSE(program->usesRandom()) << key;
    }
    EXPECT_EQ(cache->programForKey("NoSuchProgram"), nullptr);
}

TEST_F(VXShaderCacheTest, EachBuiltInProgramIsBuiltWhenFirstAskedForAndOnlyThen) {
    // programsInGL counts GL program objects. Creating the cache builds none, the first request
    // builds one, and a repeat request returns the same pointer with no new build.
    const int before = programsInGL();
    VXShaderCache* cache = VXShaderCache::sharedShaderCache();
    EXPECT_EQ(programsInGL(), before) << "a first screen waits only for the programs it draws with";
    VXGLProgram* program = cache->programForKey(kVXShader_PositionTextureColor);
    EXPECT_EQ(programsInGL(), before + 1);
    EXPECT_EQ(cache->programForKey(kVXShader_PositionTextureColor), program);
    EXPECT_EQ(programsInGL(), before + 1);
}

TEST_F(VXShaderCacheTest, BuiltInProgramsBindTheSharedAttributeIndices) {
    struct Case {
        const char* key;
        const char* attribute;
        GLint index;
    };
    // Position is bound at 0, color at 1 and texture coordinates at 2.
    // PositionLengthTextureColor's attribute name is spelled "a_texcoord", as the table gives it.
    const Case cases[] = {
        {kVXShader_PositionTextureColor, "a_position", 0},
        {kVXShader_PositionTextureColor, "a_color", 1},
        {kVXShader_PositionTextureColor, "a_texCoord", 2},
        {kVXShader_PositionTexture, "a_texCoord", 2},
        {kVXShader_PositionLengthTextureColor, "a_texcoord", 2},
        {kVXShader_PositionLengthTextureColor, "a_color", 1},
    };
    for (const Case& c : cases) {
        const GLuint program = VXShaderCache::sharedShaderCache()->programForKey(c.key)->program();
        EXPECT_EQ(glGetAttribLocation(program, c.attribute), c.index) << c.key << " " << c.attribute;
    }
}

TEST_F(VXShaderCacheTest, TheSamplerUniformPointsAtUnitZero) {
    VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor);
    GLint unit = -1;
    // The sampler uniform is set to texture unit 0.
    glGetUniformiv(program->program(), program->uniform(kVXUniformSampler), &unit);
    EXPECT_EQ(unit, 0);
}

TEST_F(VXShaderCacheTest, AddProgramReplacesTheOneUnderItsKey) {
    VXShaderCache* cache = VXShaderCache::sharedShaderCache();
    VXGLProgram* other = cache->programForKey(kVXShader_PositionTexture);
    // The same program now sits under two keys; the lookup returns it for the replaced key.
    cache->addProgram(other, kVXShader_PositionColor);
    EXPECT_EQ(cache->programForKey(kVXShader_PositionColor), other);
}

TEST_F(VXShaderCacheTest, PurgingBuildsEveryProgramAnewOnTheNextUse) {
    // The Ref holds its own reference, so before outlives the purge and its count shows the
    // cache's release.
    Ref<VXGLProgram> before = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionColor);
    const uint32_t referencesWhileCached = before->retainCount();
    VXShaderCache::purgeSharedShaderCache();
    EXPECT_EQ(before->retainCount(), referencesWhileCached - 1) << "the purge releases the cache's programs";
    for (const char* key : kBuiltinKeys) {
        VXGLProgram* after = VXShaderCache::sharedShaderCache()->programForKey(key);
        ASSERT_NE(after, nullptr) << key;
        // Every program is rebuilt after the purge, so none equals the pre-purge object.
        EXPECT_NE(after, before.get()) << key;
    }
}

}  // namespace
