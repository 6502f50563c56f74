// Atlas operations on letter-tagged quads (update, insert, move, remove, resize, dirty
// flag), refused out-of-range calls, and one indexed draw read back from GL.

// STD
#include <atomic>
#include <string>
#include <thread>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXConfiguration.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/RunLoop.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/GLTest.h"

namespace {

// The letter's code is stored in the top-left x so quads can be told apart. A zeroed quad has x 0,
// which letters() shows as '.'.
_vxV3F_C4B_T2F_Quad tagged(char letter) {
    _vxV3F_C4B_T2F_Quad quad{};
    quad.tl.vertices.x = float(letter);
    return quad;
}

// Every atlas here draws from a 2×2 white texture. TearDown purges the shaders and the cached GL
// state so that nothing carries over to the next test.
class VXTextureAtlasTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        texture_ = texture_test::whiteTexture(2, 2);
    }
    void TearDown() override {
        VXShaderCache::purgeSharedShaderCache();
        glStateInvalidate();
    }
    // Each letter is written with updateQuad at its own index. Writing at an index grows the total
    // to include it, so "ABC" gives a total of 3.
    Ref<VXTextureAtlas> atlas(const std::string& letters, uint64_t capacity = 8) {
        Ref<VXTextureAtlas> a = vxNew<VXTextureAtlas>([&](VXTextureAtlas& at) { return at.initWithTexture(texture_, capacity); });
        for (size_t i = 0; i < letters.size(); ++i) {
            const auto q = tagged(letters[i]);
            a->updateQuad(&q, i);
        }
        return a;
    }
    // Only the first totalQuads quads are read, so quads beyond the total never appear in the
    // result.
    static std::string letters(const VXTextureAtlas* a) {
        std::string out;
        for (uint64_t i = 0; i < a->totalQuads(); ++i) {
            const float x = a->quadsForReading()[i].tl.vertices.x;
            out += x == 0 ? '.' : char(x);
        }
        return out;
    }
    Ref<VXTexture2D> texture_;
};

// Quad i uses indices 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1, which makes two triangles sharing one
// edge; quad 1 gives 4, 5, 6, 7, 6, 5. A new atlas is dirty, and its description ends with the
// total after two spaces.
TEST_F(VXTextureAtlasTest, IndicesFollowThePattern) {
    auto a = atlas("", 3);
    const GLushort expected[] = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), a->indices()));
    EXPECT_TRUE(a->isDirty());
    EXPECT_EQ(a->description().substr(a->description().find('|')), "| totalQuads =  0>");
}

// Each case builds a fresh atlas of capacity 8, runs one operation, and checks its answer, the
// letters that result and the dirty flag. For example, moving the block of 2 from index 3 to index
// 0 turns ABCDE into DEABC. Moving the tail from 2 to 1 copies C and D down without shrinking the
// total, which gives ACDD.
TEST_F(VXTextureAtlasTest, OperationsOnLetterTaggedQuads) {
    struct Case {
        const char* what;
        std::string start;
        std::function<bool(VXTextureAtlas&)> operation;
        bool answer;
        std::string result;
        bool dirtyAfter;
    };
    const auto X = tagged('X'), Y = tagged('Y');
    // The two consecutive quads are tagged '1' and '2' for insertQuads, which places them as a
    // block.
    const _vxV3F_C4B_T2F_Quad pair[2] = {tagged('1'), tagged('2')};
    const Case cases[] = {
        {"update past the end", "", [&](VXTextureAtlas& a) { return a.updateQuad(&X, 7); }, true, ".......X", true},
        {"insert", "ABC", [&](VXTextureAtlas& a) { return a.insertQuad(&X, 1); }, true, "AXBC", true},
        {"insert at end", "ABC", [&](VXTextureAtlas& a) { return a.insertQuad(&X, 3); }, true, "ABCX", true},
        {"insert two", "ABC", [&](VXTextureAtlas& a) { return a.insertQuads(pair, 1, 2); }, true, "A12BC", true},
        {"move one up", "ABCDE", [](VXTextureAtlas& a) { return a.insertQuadFromIndex(1, 3); }, true, "ACDBE", true},
        {"move one down", "ABCDE", [](VXTextureAtlas& a) { return a.insertQuadFromIndex(4, 0); }, true, "EABCD", true},
        {"move one nowhere", "ABC", [](VXTextureAtlas& a) { return a.insertQuadFromIndex(1, 1); }, true, "ABC", false},
        {"move block down", "ABCDE", [](VXTextureAtlas& a) { return a.moveQuadsFromIndex(3, 2, 0); }, true, "DEABC", true},
        {"move block up", "ABCDE", [](VXTextureAtlas& a) { return a.moveQuadsFromIndex(0, 2, 3); }, true, "CDEAB", true},
        {"move tail", "ABCD", [](VXTextureAtlas& a) { return a.moveQuadsFromIndex(2, 1); }, true, "ACDD", false},
        {"remove", "ABCD", [](VXTextureAtlas& a) { return a.removeQuadAtIndex(1); }, true, "ACD", true},
        {"remove range", "ABCDE", [](VXTextureAtlas& a) { return a.removeQuadsAtIndex(1, 3); }, true, "AE", true},
        {"remove all", "ABC", [](VXTextureAtlas& a) { a.removeAllQuads(); return true; }, true, "", false},
        {"fill empty", "ABC", [](VXTextureAtlas& a) { return a.fillWithEmptyQuadsFromIndex(1, 2); }, true, "A..", false},
        {"increase total", "AB", [](VXTextureAtlas& a) { return a.increaseTotalQuadsWith(2); }, true, "AB..", false},
        // Out of range: refused, nothing changes.
        {"update past capacity", "AB", [&](VXTextureAtlas& a) { return a.updateQuad(&Y, 8); }, false, "AB", false},
        {"insert past total", "AB", [&](VXTextureAtlas& a) { return a.insertQuad(&Y, 3); }, false, "AB", false},
        {"insert into a full atlas", "ABCDEFGH", [&](VXTextureAtlas& a) { return a.insertQuad(&Y, 0); }, false, "ABCDEFGH", false},
        {"move past total", "ABC", [](VXTextureAtlas& a) { return a.insertQuadFromIndex(0, 3); }, false, "ABC", false},
        {"block past total", "ABC", [](VXTextureAtlas& a) { return a.moveQuadsFromIndex(2, 2, 0); }, false, "ABC", false},
        {"remove past total", "ABC", [](VXTextureAtlas& a) { return a.removeQuadAtIndex(3); }, false, "ABC", false},
        {"remove range past total", "ABC", [](VXTextureAtlas& a) { return a.removeQuadsAtIndex(2, 2); }, false, "ABC", false},
        {"tail past capacity", "ABC", [](VXTextureAtlas& a) { return a.moveQuadsFromIndex(0, 6); }, false, "ABC", false},
        {"fill past capacity", "ABC", [](VXTextureAtlas& a) { return a.fillWithEmptyQuadsFromIndex(7, 2); }, false, "ABC", false},
        {"grow past capacity", "ABC", [](VXTextureAtlas& a) { return a.increaseTotalQuadsWith(6); }, false, "ABC", false},
    };
    for (const Case& c : cases) {
        auto a = atlas(c.start);
        // The dirty flag is cleared after the atlas is filled, so dirtyAfter reflects only the
        // operation under test.
        a->setDirty(false);
        EXPECT_EQ(c.operation(*a), c.answer) << c.what;
        EXPECT_EQ(letters(a), c.result) << c.what;
        EXPECT_EQ(a->isDirty(), c.dirtyAfter) << c.what;
        // No operation, refused or not, may leave more quads than capacity.
        EXPECT_LE(a->totalQuads(), a->capacity()) << c.what;
    }
}

TEST_F(VXTextureAtlasTest, ResizeKeepsQuadsClipsTotalAndRefusesTooMany) {
    auto a = atlas("ABCDE");
    a->setDirty(false);
    // Resizing to the capacity the atlas already has succeeds without marking it dirty.
    EXPECT_TRUE(a->resizeCapacity(8));
    EXPECT_FALSE(a->isDirty());  // same capacity: untouched
    EXPECT_TRUE(a->resizeCapacity(20));
    EXPECT_EQ(a->capacity(), 20u);
    EXPECT_EQ(letters(a), "ABCDE");
    EXPECT_TRUE(a->isDirty());
    // Growing extends the index pattern to every new quad. The last index of quad 19 is 19×4+1 =
    // 77.
    EXPECT_EQ(a->indices()[19 * 6 + 5], 19 * 4 + 1);
    // Shrinking below the total clips it, keeping only the first 3 quads.
    EXPECT_TRUE(a->resizeCapacity(3));
    EXPECT_EQ(letters(a), "ABC");
    // 16-bit indices reach 16384 quads; more is refused and the atlas stays as it was.
    EXPECT_FALSE(a->resizeCapacity(kVXTextureAtlasMaxQuads + 1));
    EXPECT_EQ(a->capacity(), 3u);
    EXPECT_EQ(letters(a), "ABC");
    EXPECT_TRUE(a->resizeCapacity(kVXTextureAtlasMaxQuads));
    // Creating an atlas above the limit fails, so vxNew yields a null Ref.
    EXPECT_FALSE(vxNew<VXTextureAtlas>([&](VXTextureAtlas& at) { return at.initWithTexture(texture_, kVXTextureAtlasMaxQuads + 1); }));
}

// The red and blue quads cover the left and right halves in clip coordinates, so no matrices are
// involved. One drawQuads call must add exactly one draw and clear the dirty flag.
TEST_F(VXTextureAtlasTest, DrawsItsQuadsWithOneIndexedCall) {
    // Two quads: left half red, right half blue, in clip coordinates.
    auto quad = [](float x0, float x1, _vxColor4B colour) {
        _vxV3F_C4B_T2F_Quad q{};
        q.tl = {{x0, 1, 0}, colour, {0, 0}};
        q.bl = {{x0, -1, 0}, colour, {0, 1}};
        q.tr = {{x1, 1, 0}, colour, {1, 0}};
        q.br = {{x1, -1, 0}, colour, {1, 1}};
        return q;
    };
    auto a = atlas("", 4);
    const auto red = quad(-1, 0, {255, 0, 0, 255}), blue = quad(0, 1, {0, 0, 255, 255});
    a->updateQuad(&red, 0);
    a->updateQuad(&blue, 1);
    texture_test::RenderTarget target(kWidth, kHeight);
    VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor);
    program->use();
    program->setUniformsForBuiltins();
    // This blend writes the quad colours as they are, so the exact colour checks hold.
    glStateBlendFunc(GL_ONE, GL_ZERO);
    const uint64_t drawsBefore = __vxNumberOfDraws;
    a->drawQuads();
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore + 1);
    EXPECT_FALSE(a->isDirty());
    EXPECT_EQ(target.pixel(10, 32), (_vxColor4B{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(54, 32), (_vxColor4B{0, 0, 255, 255}));
    // Only the second quad, after an edit in memory: the edit reaches GL.
    target.clear();
    // The edit goes straight into the quad memory without setting the dirty flag. Drawing one quad
    // from index 1 must still show it in green and leave the left half cleared.
    a->quads()[1] = quad(0, 1, {0, 255, 0, 255});
    a->drawNumberOfQuads(1, 1);
    EXPECT_EQ(target.pixel(10, 32), (_vxColor4B{0, 0, 0, 0}));
    EXPECT_EQ(target.pixel(54, 32), (_vxColor4B{0, 255, 0, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The test is skipped where vertex arrays are shared. Otherwise the atlas is made on a thread
// without a GL context, and its GL set-up is expected to run on the main loop, which this thread
// pumps meanwhile. Drawing a full-screen yellow quad afterwards shows that the vertex array works
// in the main context.
TEST_F(VXTextureAtlasTest, MadeOffTheMainThreadGetsItsVertexArrayThere) {
    if (VXConfiguration::sharedConfiguration()->supportsShareableVAO()) GTEST_SKIP() << "vertex arrays are shared here";
    Ref<VXTextureAtlas> made;
    // The flag is atomic because the creator thread writes it while the main thread reads it in
    // the pump loop.
    std::atomic<bool> done = false;
    std::thread creator([&] {
        // No GL context on this thread: the set-up must run on the main loop while we wait.
        made = vxNew<VXTextureAtlas>([&](VXTextureAtlas& a) { return a.initWithTexture(texture_, 2); });
        done = true;
    });
    // Pump until the creator is done, however late its thread starts: a pass bound could run out
    // before the block is posted and leave the creator waiting for ever. ctest's timeout stops a
    // broken hand-over.
    while (!done) platform::RunLoop::main().runPass();
    // The join comes only after done is set, so the main loop has already served the creator's GL
    // set-up and the join cannot deadlock.
    creator.join();
    ASSERT_TRUE(made);
    _vxV3F_C4B_T2F_Quad quad{};
    quad.tl = {{-1, 1, 0}, {255, 255, 0, 255}, {0, 0}};
    quad.bl = {{-1, -1, 0}, {255, 255, 0, 255}, {0, 1}};
    quad.tr = {{1, 1, 0}, {255, 255, 0, 255}, {1, 0}};
    quad.br = {{1, -1, 0}, {255, 255, 0, 255}, {1, 1}};
    made->updateQuad(&quad, 0);
    texture_test::RenderTarget target(kWidth, kHeight);
    VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor);
    program->use();
    program->setUniformsForBuiltins();
    glStateBlendFunc(GL_ONE, GL_ZERO);
    made->drawQuads();
    EXPECT_EQ(target.pixel(32, 32), (_vxColor4B{255, 255, 0, 255}));
}

}  // namespace
