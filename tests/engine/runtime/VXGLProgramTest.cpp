// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cmath>
#include <cstdlib>

// Vexel
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMatrixStack.h"
#include "tests/support/GLTest.h"

namespace {

// Declares no uniform of its own yet multiplies by VX_MVPMatrix, so it links only because the
// program makes the built-in VX_ names known to the shader source.
constexpr const char* kVertex = R"(
attribute vec4 a_position;
void main() { gl_Position = VX_MVPMatrix * a_position; }
)";
// Both uniforms feed gl_FragColor, which keeps them active after linking; an unused uniform may be
// dropped by the linker and would then have location -1.
constexpr const char* kFragment = R"(
precision lowp float;
uniform vec4 u_color;
uniform float u_scale;
void main() { gl_FragColor = u_color * u_scale; }
)";

// Shared GL fixture whose TearDown empties the shared shader cache and resets the state cache, so
// no test inherits another test's cached program, bindings or uniform values.
class VXGLProgramTest : public GLTest {
protected:
    void TearDown() override {
        VXShaderCache::purgeSharedShaderCache();
        // Invalidation also makes the next glState* call reach GL again and sets the matrix stacks
        // up afresh, so a test starts from identity matrices.
        glStateInvalidate();
    }

    /// A linked program with its uniforms looked up; fails the test on a link error.
    static Ref<VXGLProgram> build(const char* vertex, const char* fragment) {
        // vxNew runs the lambda on the new object; a false return leaves the Ref empty, which is
        // how a failed compile or link shows up to the caller.
        Ref<VXGLProgram> program = vxNew<VXGLProgram>([&](VXGLProgram& p) {
            if (!p.initWithVertexShaderByteArray(vertex, fragment)) return false;
            // The position attribute is bound before link() because GL applies attribute bindings
            // only when the program is linked.
            p.addAttribute(kVXAttributeNamePosition, kVXVertexAttrib_Position);
            return p.link();
        });
        // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros can only be used in
        // functions returning void.
        EXPECT_TRUE(program) << "does not link";
        // Looks up the built-in uniform locations and sets the uses* flags; this must follow a
        // successful link, so it is skipped on an empty Ref.
        if (program) program->updateUniforms();
        return program;
    }

    static float uniformFloat(GLuint program, GLint location, int component = 0) {
        // Sixteen floats hold the largest uniform type here (a mat4), because glGetUniformfv
        // writes every component of the uniform; component picks one of them.
        GLfloat values[16] = {};
        glGetUniformfv(program, location, values);
        return values[component];
    }
};

TEST_F(VXGLProgramTest, DrawsAPositionColorQuadThroughTheBuiltInUniforms) {
    VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionColor);
    ASSERT_NE(program, nullptr);

    // Points of a 64 × 64 view, drawn through the projection and model-view stacks.
    loadPixelProjection(kWidth, kHeight);
    // With the 64-pixel projection the quad's x range 0..32 lands on pixels 32..64.
    translateMatrix(kWidth / 2.0f, 0, 0);  // the quad covers the right half only

    const GLfloat vertices[] = {0, 0, kWidth / 2.0f, 0, 0, kHeight, kWidth / 2.0f, kHeight};
    // Four opaque red RGBA bytes, one per vertex; normalised by GL_TRUE below, 255 becomes 1.0.
    const GLubyte colors[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program->use();
    // Must follow use(), since glUniform* writes to the current program; it sends the MVP from the
    // stacks set up above.
    program->setUniformsForBuiltins();
    // The pair GL_ONE, GL_ZERO turns blending off, so the drawn pixel is the vertex colour
    // exactly.
    glStateBlendFunc(GL_ONE, GL_ZERO);
    glStateEnableVertexAttribs(kVXVertexAttribFlag_Position | kVXVertexAttribFlag_Color);
    glVertexAttribPointer(kVXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kVXVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // x = 48 lies inside the covered range 32..64, while x = 16 lies in the uncovered left half.
    EXPECT_EQ(readPixel(48, 32), (_vxColor4B{255, 0, 0, 255})) << "inside the quad";
    EXPECT_EQ(readPixel(16, 32), (_vxColor4B{0, 0, 255, 255})) << "left of the quad: clear colour";
    // Turns the arrays off again so no later draw reads the local vertex and colour arrays after
    // they go out of scope.
    glStateEnableVertexAttribs(kVXVertexAttribFlag_None);
}

TEST_F(VXGLProgramTest, MVPIsProjectionTimesModelView) {
    VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTexture);
    matrixMode(VX_PROJECTION);
    vxMat4 projection;
    // A 60-degree perspective, aspect 1.5, near 0.5 and far 100, multiplied onto the projection
    // top; the expected MVP uses this matrix alone, so the projection top is taken to be identity
    // beforehand.
    mat4Perspective(&projection, 60, 1.5f, 0.5f, 100);
    multMatrix(&projection);
    matrixMode(VX_MODELVIEW);
    translateMatrix(1, 2, -3);
    program->use();
    program->setUniformsForBuiltins();

    vxMat4 modelview, expected;
    getMatrix(VX_MODELVIEW, &modelview);
    // The expected order is projection × modelview; the sixteen floats are then compared one by
    // one in the same layout the shader receives.
    mat4Multiply(&expected, &projection, &modelview);
    GLfloat sent[16];
    glGetUniformfv(program->program(), program->uniform(kVXUniformMVPMatrix), sent);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(sent[i], expected.mat[i]) << i;
}

TEST_F(VXGLProgramTest, AnUnchangedUniformValueMakesNoGLCall) {
    Ref<VXGLProgram> program = build(kVertex, kFragment);
    ASSERT_TRUE(program);
    program->use();
    const GLint scale = program->uniformLocationForName("u_scale");
    ASSERT_GE(scale, 0);

    // The first value for this location reaches GL.
    program->setUniformLocationWithF1(scale, 0.5f);
    EXPECT_EQ(uniformFloat(program->program(), scale), 0.5f);
    glUniform1f(scale, 0.25f);  // behind the cache's back
    // The cache still holds 0.5, so no GL call is made and the 0.25 written directly stays
    // visible.
    program->setUniformLocationWithF1(scale, 0.5f);
    EXPECT_EQ(uniformFloat(program->program(), scale), 0.25f) << "the same value twice makes one GL call";
    program->setUniformLocationWithF1(scale, 0.75f);
    EXPECT_EQ(uniformFloat(program->program(), scale), 0.75f) << "a new value makes a second";

    const GLint color = program->uniformLocationForName("u_color");
    const GLfloat red[] = {1, 0, 0, 1};
    // The vector setter fills the cache with red for u_color before green is written directly to
    // GL.
    program->setUniformLocationWith4fv(color, red, 1);
    glUniform4f(color, 0, 1, 0, 1);
    // The four-float setter with the same red finds it in the cache and sends nothing, so
    // component 1 (green) still reads 1.0.
    program->setUniformLocationWithF1(color, 1, 0, 0, 1);
    EXPECT_EQ(uniformFloat(program->program(), color, 1), 1.0f) << "vector and component setters share the cache";
}

TEST_F(VXGLProgramTest, UniformCacheAnswersByLocationValueAndSize) {
    // updateUniformLocation answers whether a value must be sent; it is called here without use(),
    // and locations 3 and 4 serve only as keys for the comparison.
    Ref<VXGLProgram> program = build(kVertex, kFragment);
    ASSERT_TRUE(program);
    const float one[] = {1};
    // 32 floats, 128 bytes, against the 4 bytes of one: the stored copy for location 3 must grow
    // to hold it.
    const float matrices[32] = {1, 2, 3};
    struct Step {
        GLint location;
        const void* data;
        size_t bytes;
        bool expected;
    };
    const Step steps[] = {
        {-1, one, sizeof one, false},            // never reaches GL
        {3, one, sizeof one, true},              // first value
        {3, one, sizeof one, false},             // unchanged
        {3, matrices, sizeof matrices, true},    // a larger value later grows the copy
        {3, matrices, sizeof matrices, false},
        {3, matrices, sizeof(float), true},      // a smaller size is another value
        {4, one, sizeof one, true},              // locations are independent
    };
    for (const Step& step : steps)
        EXPECT_EQ(program->updateUniformLocation(step.location, step.data, step.bytes), step.expected)
            << step.location << "/" << step.bytes;
}

TEST_F(VXGLProgramTest, FlagsFollowTheBuiltInUniformsAProgramUses) {
    struct Case {
        const char* vertexBody;
        bool time, mvp, mv, random;
    };
    // Each row lists which flags its vertex body should raise: VX_PMatrix alone raises none, and
    // VX_PMatrix with VX_MVMatrix raises only the MV flag, not MVP.
    const Case cases[] = {
        {"gl_Position = VX_MVPMatrix * a_position;", false, true, false, false},
        {"gl_Position = VX_PMatrix * VX_MVMatrix * a_position;", false, false, true, false},
        {"gl_Position = VX_PMatrix * a_position;", false, false, false, false},
        {"gl_Position = a_position * VX_SinTime.x;", true, false, false, false},
        {"gl_Position = a_position + VX_Random01;", false, false, false, true},
    };
    for (const Case& c : cases) {
        // Wraps each body in a one-line shader that declares only the position attribute.
        const std::string vertex = std::string("attribute vec4 a_position; void main() { ") + c.vertexBody + " }";
        // The fragment shader uses no built-ins, so every flag comes from the vertex body alone.
        Ref<VXGLProgram> program = build(vertex.c_str(), "void main() { gl_FragColor = vec4(1.0); }");
        ASSERT_TRUE(program) << c.vertexBody;
        EXPECT_EQ(program->usesTime(), c.time) << c.vertexBody;
        EXPECT_EQ(program->usesMVP(), c.mvp) << c.vertexBody;
        EXPECT_EQ(program->usesMV(), c.mv) << c.vertexBody;
        EXPECT_EQ(program->usesRandom(), c.random) << c.vertexBody;
    }
}

TEST_F(VXGLProgramTest, RandomValuesAreDrawnOnlyByProgramsThatUseThem) {
    // A fixed seed makes the sequence repeatable: first and the four draws after it are what a
    // program would get after reseeding.
    srandom(7);
    const long first = random();
    const long draws[4] = {random(), random(), random(), random()};

    Ref<VXGLProgram> plain = build(kVertex, kFragment);
    // Reseeding right before the built-in upload means any random() the upload makes would shift
    // the next value away from first.
    srandom(7);
    plain->use();
    plain->setUniformsForBuiltins();
    EXPECT_EQ(random(), first) << "a program without VX_Time and VX_Random01 draws nothing";

    Ref<VXGLProgram> noisy = build("attribute vec4 a_position; void main() { gl_Position = a_position + VX_Random01; }",
                                   "void main() { gl_FragColor = vec4(1.0); }");
    srandom(7);
    // Uses up the value first so the program's four draws are the recorded draws.
    random();
    noisy->use();
    noisy->setUniformsForBuiltins();
    GLfloat sent[4];
    glGetUniformfv(noisy->program(), noisy->uniform(kVXUniformRandom01), sent);
    // Each draw is divided by 2^31, so random()'s range 0..2^31-1 maps into [0, 1); a draw of
    // 1073741824, for example, is sent as 0.5.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(sent[i], static_cast<float>(draws[i]) / 2147483648.0f) << i;
}

TEST_F(VXGLProgramTest, TheDerivativesDirectiveMovesToTheFront) {
    // In its place after declarations the directive would not compile; the program also draws.
    const char* fragment = R"(
precision mediump float;
varying vec2 v_position;
#extension GL_OES_standard_derivatives : enable
void main()
{
#ifdef GL_OES_standard_derivatives
    gl_FragColor = vec4(length(fwidth(v_position)) > 0.0 ? 1.0 : 0.0, 0.0, 0.0, 1.0);
#else
    gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);
#endif
}
)";
    // The vertex shader passes a_position.xy on as v_position, so fwidth in the fragment shader
    // has a varying to differentiate.
    Ref<VXGLProgram> program = build(
        "attribute vec4 a_position; varying vec2 v_position; void main() { v_position = a_position.xy; gl_Position = a_position; }",
        fragment);
    ASSERT_TRUE(program);
    EXPECT_FALSE(program->vertexShaderLog()) << "shader names are 0 after link";
}

TEST_F(VXGLProgramTest, AFailedLinkAnswersNoAndKeepsTheLog) {
    // The lambda only compiles; linking is left to the test, so the object exists even though its
    // link will fail.
    Ref<VXGLProgram> program = vxNew<VXGLProgram>([](VXGLProgram& p) {
        // The varying v_x is a vec4 here and a vec2 in the fragment shader: each shader compiles
        // on its own, but the two cannot be linked together.
        return p.initWithVertexShaderByteArray("attribute vec4 a_position; varying vec4 v_x; void main() { v_x = a_position; gl_Position = a_position; }",
                                               "precision lowp float; varying vec2 v_x; void main() { gl_FragColor = v_x.xyxy; }");
    });
    ASSERT_TRUE(program);
    EXPECT_FALSE(program->link());
    // The linker's message stays readable after the failed link.
    EXPECT_TRUE(program->programLog());
    // Looking up uniforms on an unlinked program leaves the MVP location at -1 and its flag off.
    program->updateUniforms();
    EXPECT_EQ(program->uniform(kVXUniformMVPMatrix), -1);
    EXPECT_FALSE(program->usesMVP());
}

TEST_F(VXGLProgramTest, DescriptionNamesTheGLObjects) {
    Ref<VXGLProgram> program = build(kVertex, kFragment);
    // After a successful link both shader names are 0, and the program's GL name appears in the
    // text.
    const std::string expected = "Program = " + std::to_string(program->program()) + ", VertexShader = 0, FragmentShader = 0>";
    EXPECT_NE(program->description().find(expected), std::string::npos) << program->description();
    // rfind with position 0 matches only at the start, so this checks that the description begins
    // with the class name and address.
    EXPECT_EQ(program->description().rfind("<VXGLProgram = 0x", 0), 0u);
}

using VXGLProgramDeathTest = VXGLProgramTest;

TEST_F(VXGLProgramDeathTest, AShaderThatDoesNotCompileStopsTheProcessAfterItsLog) {
    // A fresh process: forking a process with a live GL driver is not safe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With a null fragment source, the undeclared identifier stops the vertex compile; the pattern
    // expects the fixed message followed by a compiler log that names the identifier.
    EXPECT_DEATH(VXGLProgram::programWithVertexShaderByteArray("void main() { gl_Position = undeclared; }", nullptr),
                 "VXGLProgram: cannot compile vertex shader: .*undeclared");
}

}  // namespace
