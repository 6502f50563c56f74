// Each test changes GL state behind the cache's back and reads it back with glGet*:
// a call the cache skipped leaves the behind-the-back value in place.

// STD
#include <thread>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMatrixStack.h"
#include "tests/support/GLTest.h"

// OpenGL ES 3 for reading back the vertex array binding.
#include "platform/GLExtensions.h"

namespace {

GLint getInteger(GLenum name) {
    // Starts at -1 because glGetIntegerv leaves its output unchanged when it raises an error, so a
    // failed query cannot be mistaken for the name 0.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

bool attribEnabled(GLuint index) {
    GLint enabled = 0;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled != 0;
}

/// Makes count 4 × 4 RGBA textures and hands them to the recycler in order.
void recycleNewTextures(GLuint* textures, GLsizei count) {
    glGenTextures(count, textures);
    for (GLsizei i = 0; i < count; ++i) {
        // Binding through the cache keeps the cache's idea of unit 0 in step with GL before the
        // storage is allocated.
        glStateBindTexture2D(textures[i]);
        // A null data pointer allocates 4 × 4 RGBA storage without uploading pixels; the recycle
        // call below is given the same width, height, format and type.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glStateRecycleTexture(textures[i], 4, 4, GL_RGBA, GL_UNSIGNED_BYTE);
    }
}

class VXGLStateCacheTest : public GLTest {
protected:
    void TearDown() override { VXShaderCache::purgeSharedShaderCache(); }

    // programForKey gives the cached program object and program() its GL name.
    GLuint linkedProgram(const char* key) { return VXShaderCache::sharedShaderCache()->programForKey(key)->program(); }
};

TEST_F(VXGLStateCacheTest, UseProgramCallsGLOnlyOnAChange) {
    const GLuint program = linkedProgram(kVXShader_PositionColor);
    glStateUseProgram(program);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
    // Changes the current program behind the cache's back.
    glUseProgram(0);
    glStateUseProgram(program);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), 0) << "the same name twice makes one GL call";
    glStateInvalidate();
    glStateUseProgram(program);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program)) << "after invalidation GL is called";
}

TEST_F(VXGLStateCacheTest, DeletingTheCachedProgramForgetsIt) {
    // The deleted name is gone once no longer current, so a use that reaches GL raises GL_INVALID_VALUE.
    const GLuint program = glCreateProgram();
    // glUseProgram on an unlinked program raises an error and leaves the current program
    // unchanged.
    glStateUseProgram(program);  // unlinked: GL refuses it, but the cache remembers the name
    glStateDeleteProgram(program);
    // Clears every pending error, including the one from the refused use, so the next check sees
    // only the error of the next call.
    while (glGetError() != GL_NO_ERROR) {}
    glStateUseProgram(program);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE)) << "a use after the delete reaches GL";

    const GLuint cached = linkedProgram(kVXShader_PositionColor);
    glStateUseProgram(cached);
    // Deleting name 0 matches nothing in the cache, so the linked program stays cached and the
    // next use is skipped.
    glStateDeleteProgram(0);
    glUseProgram(0);
    glStateUseProgram(cached);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), 0) << "deleting another name keeps the cached program";
}

TEST_F(VXGLStateCacheTest, BlendFuncTurnsBlendingOffForOneZeroAndOnOtherwise) {
    glStateBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glStateBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(getInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);

    // Behind the cache's back; the cache still believes blending is on with this pair.
    glDisable(GL_BLEND);
    glStateBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "an unchanged pair makes no GL call";
    glStateInvalidate();
    glStateBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "after invalidation GL is called";
}

TEST_F(VXGLStateCacheTest, BlendingIsSwitchedOnlyWhenItChanges) {
    glStateBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    // The pair differs, so glBlendFunc is sent, but the cache's blending flag is already on, so no
    // glEnable is sent.
    glStateBlendFunc(GL_ONE, GL_ONE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "still on in the cache: only the factors are sent";
    EXPECT_EQ(getInteger(GL_BLEND_SRC_RGB), GL_ONE);
    // glStateSetBlending sends the enable together with the factors.
    glStateSetBlending(GL_ONE, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "the uncached call sends everything";
}

TEST_F(VXGLStateCacheTest, TheActiveUnitChangesOnlyForAnotherUnit) {
    GLuint textures[2];
    glGenTextures(2, textures);
    // Unit 2 becomes active in GL and in the cache.
    glStateBindTexture2DN(2, textures[0]);
    // Behind the cache's back: GL now has unit 5 active.
    glActiveTexture(GL_TEXTURE5);
    glStateBindTexture2DN(2, textures[1]);
    EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE5) << "unit 2 is active in the cache: no GL call";
    // A different unit needs glActiveTexture, which now reaches GL.
    glStateBindTexture2DN(4, textures[0]);
    EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE4);
    glDeleteTextures(2, textures);
}

TEST_F(VXGLStateCacheTest, RecycledTexturesServeOnlyTheSameStorageAndTheOldestGoesFirst) {
    GLuint textures[5];
    recycleNewTextures(textures, 5);
    // The recycler keeps four; textures[0] came first, so the fifth recycle deleted it.
    EXPECT_FALSE(glIsTexture(textures[0])) << "four are kept; the fifth deletes the oldest";
    // Width 8 and then format GL_ALPHA do not match the kept 4 × 4 RGBA textures, so both requests
    // return 0.
    EXPECT_EQ(glStateTakeRecycledTexture(8, 4, GL_RGBA, GL_UNSIGNED_BYTE), 0u);
    EXPECT_EQ(glStateTakeRecycledTexture(4, 4, GL_ALPHA, GL_UNSIGNED_BYTE), 0u);
    // Of the matching textures still kept, textures[1] is the oldest; it comes back bound to
    // GL_TEXTURE_2D.
    EXPECT_EQ(glStateTakeRecycledTexture(4, 4, GL_RGBA, GL_UNSIGNED_BYTE), textures[1]);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[1]));
    glStateInvalidate();
    EXPECT_EQ(glStateTakeRecycledTexture(4, 4, GL_RGBA, GL_UNSIGNED_BYTE), 0u) << "invalidation forgets them";
    // glDeleteTextures silently ignores names that are no longer textures, so deleting all five is
    // harmless.
    glDeleteTextures(5, textures);
}

TEST_F(VXGLStateCacheTest, KeptTexturesAreDeletedOnRequest) {
    GLuint textures[2];
    recycleNewTextures(textures, 2);
    glStateDeleteRecycledTextures();
    // All textures the recycler held are gone from GL, and none can be taken any more.
    for (GLuint texture : textures) EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(glStateTakeRecycledTexture(4, 4, GL_RGBA, GL_UNSIGNED_BYTE), 0u);
}

TEST_F(VXGLStateCacheTest, BindTextureCachesPerUnitAndLeavesTheUnitActive) {
    GLuint textures[2];
    glGenTextures(2, textures);
    // Binding on unit 3 also leaves unit 3 as GL's active texture unit.
    glStateBindTexture2DN(3, textures[0]);
    EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[0]));

    // The unit-less bind uses unit 0 and makes it active again.
    glStateBindTexture2D(textures[1]);
    EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[1]));

    // Unbinds behind the cache's back; the cache still holds textures[1] for unit 0.
    glBindTexture(GL_TEXTURE_2D, 0);
    glStateBindTexture2D(textures[1]);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), 0) << "an unchanged name makes no GL call";
    glDeleteTextures(2, textures);
}

TEST_F(VXGLStateCacheTest, AReusedNameOfADeletedTextureBindsAgainOnAnyUnit) {
    // Unit 0 and a non-zero unit both take part, since the delete must clear the cached binding on
    // whichever unit held the name.
    for (GLuint unit : {0u, 5u}) {
        GLuint texture;
        glGenTextures(1, &texture);
        glStateBindTexture2DN(unit, texture);
        // The cache must also forget the name on this unit; otherwise, if GL hands the same name
        // out again, the next bind would look unchanged and be skipped.
        glStateDeleteTexture(texture);  // GL unbinds it from every unit
        GLuint reused;
        glGenTextures(1, &reused);
        glStateBindTexture2DN(unit, reused);
        // Makes the unit active to read its binding, since GL_TEXTURE_BINDING_2D reports only the
        // active unit.
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(reused)) << "unit " << unit;
        glStateDeleteTexture(reused);
    }
}

TEST_F(VXGLStateCacheTest, EnableVertexAttribsUnbindsTheVAOAndTouchesOnlyChangedAttributes) {
    GLuint vao;
    glGenVertexArrays(1, &vao);
    glStateBindVAO(vao);
    EXPECT_EQ(getInteger(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(vao));

    // Enabling attributes goes through the default vertex array, so a bound VAO is unbound first.
    glStateEnableVertexAttribs(kVXVertexAttribFlag_PosColorTex);
    EXPECT_EQ(getInteger(GL_VERTEX_ARRAY_BINDING), 0);
    for (GLuint index : {0u, 1u, 2u}) EXPECT_TRUE(attribEnabled(index)) << index;

    // Behind the cache's back; the cache still marks attribute 1 enabled.
    glDisableVertexAttribArray(1);
    glStateEnableVertexAttribs(kVXVertexAttribFlag_PosColorTex);
    EXPECT_FALSE(attribEnabled(1)) << "already on in the cache: no GL call";

    // Only the position flag remains: attributes 1 and 2 are disabled and 0 is left on.
    glStateEnableVertexAttribs(kVXVertexAttribFlag_Position);
    EXPECT_TRUE(attribEnabled(0));
    EXPECT_FALSE(attribEnabled(2));

    glStateBindVAO(vao);
    // Unbinds behind the cache's back; the cache still holds vao as bound.
    glBindVertexArray(0);
    glStateBindVAO(vao);
    EXPECT_EQ(getInteger(GL_VERTEX_ARRAY_BINDING), 0) << "an unchanged vertex array object makes no GL call";
    // A new context hands out the same names again: after invalidation the bind is sent.
    glStateInvalidate();
    glStateBindVAO(vao);
    EXPECT_EQ(getInteger(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(vao));
    // Unbinds through the cache so the cache does not hold a name about to be deleted.
    glStateBindVAO(0);
    glDeleteVertexArrays(1, &vao);
}

TEST_F(VXGLStateCacheTest, InvalidateAlsoFreesTheMatrixStacks) {
    matrixMode(VX_MODELVIEW);
    // Places 4 in the translation column of the modelview top.
    translateMatrix(4, 0, 0);
    glStateInvalidate();
    vxMat4 top;
    getMatrix(VX_MODELVIEW, &top);
    // mat[12] is the x translation of a column-major 4 × 4 matrix: 4 before invalidation, 0 for
    // the fresh identity.
    EXPECT_EQ(top.mat[12], 0) << "set up afresh with an identity";
}

TEST_F(VXGLStateCacheTest, AnotherThreadHasItsOwnCache) {
    const GLuint program = linkedProgram(kVXShader_PositionColor);
    glStateUseProgram(program);
    // The loader thread resets its own cache (and stacks), not this thread's.
    std::thread([] { glStateInvalidate(); }).join();
    glUseProgram(0);
    glStateUseProgram(program);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), 0) << "this thread's cache still knows the program";
}

}  // namespace
