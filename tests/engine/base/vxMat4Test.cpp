// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cmath>

// Vexel
#include "engine/base/vxMat4.h"

namespace {

// Starts from a zeroed matrix and fills mat in the order given. The order is column-major:
// mat[12..14] hold the translation, as the translation results below show.
vxMat4 fromColumns(std::initializer_list<float> values) {
    vxMat4 m{};
    int i = 0;
    for (float v : values) m.mat[i++] = v;
    return m;
}

// Compares all 16 entries and names the failing index. A tolerance of 0 demands exact equality,
// which is used where the output must be left untouched.
void expectNear(const vxMat4& actual, const vxMat4& expected, const char* what, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.mat[i], expected.mat[i], tolerance) << what << " at " << i;
}

// A well-conditioned matrix with rotation, scale and translation parts.
const vxMat4 kSample = fromColumns({2, 1, 0, 0, -1, 3, 0.5f, 0, 0, 0.25f, 4, 0, 5, -6, 7, 1});

TEST(vxMat4Test, MultiplyComposesColumnMajorAndMayWriteIntoAnOperand) {
    vxMat4 translation, scale, product;
    mat4Translation(&translation, 10, 20, 30);
    scale = fromColumns({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    // Translate after scaling: the translation column stays, the scale is kept.
    mat4Multiply(&product, &translation, &scale);
    expectNear(product, fromColumns({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 20, 30, 1}), "T×S");
    // Scale after translating scales the translation too.
    mat4Multiply(&product, &scale, &translation);
    // The translation column is scaled per axis: 10·2, 20·3, 30·4 = 20, 60, 120.
    expectNear(product, fromColumns({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 20, 60, 120, 1}), "S×T");
    // Aliasing the output with an operand gives the same result.
    vxMat4 aliased = scale;
    mat4Multiply(&aliased, &aliased, &translation);
    // product still holds S×T from the second multiply: the same operands, computed without
    // aliasing.
    expectNear(aliased, product, "aliased");
}

TEST(vxMat4Test, InverseTimesMatrixIsIdentity) {
    vxMat4 inverse, product, identity;
    ASSERT_NE(mat4Inverse(&inverse, &kSample), nullptr);
    mat4Multiply(&product, &kSample, &inverse);
    // mat4Identity fills identity and returns it, so it can be passed inline and reused for the
    // next check.
    expectNear(product, *mat4Identity(&identity), "M×M⁻¹");
    // Permuted rows need the pivot swaps to be undone.
    const vxMat4 permutation = fromColumns({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1});
    ASSERT_NE(mat4Inverse(&inverse, &permutation), nullptr);
    mat4Multiply(&product, &permutation, &inverse);
    expectNear(product, identity, "P×P⁻¹");
}

TEST(vxMat4Test, SingularMatricesHaveNoInverseAndLeaveTheOutputAlone) {
    const vxMat4 cases[] = {
        fromColumns({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1}),  // row 1 all zero
        fromColumns({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}),  // two proportional columns
        vxMat4{},
    };
    for (const vxMat4& singular : cases) {
        // out starts as kSample, so the exact comparison proves that a failed inverse wrote
        // nothing.
        vxMat4 out = kSample;
        EXPECT_EQ(mat4Inverse(&out, &singular), nullptr);
        expectNear(out, kSample, "untouched", 0);
    }
}

TEST(vxMat4Test, PerspectiveAnswersNothingForDegenerateInput) {
    struct Case {
        float fovY, aspect, zNear, zFar;
    };
    // Each case makes one input degenerate: no field of view, no aspect, or no depth range between
    // near and far.
    const Case cases[] = {{0, 1, 1, 10}, {60, 0, 1, 10}, {60, 1, 5, 5}};
    for (const Case& c : cases) {
        vxMat4 out = kSample;
        EXPECT_EQ(mat4Perspective(&out, c.fovY, c.aspect, c.zNear, c.zFar), nullptr);
        expectNear(out, kSample, "untouched", 0);
    }
    vxMat4 out;
    ASSERT_NE(mat4Perspective(&out, 90, 2, 1, 3), nullptr);
    // fovY 90: cot(45°) ≈ 1, within the six-digit degree constant.
    expectNear(out, fromColumns({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}), "perspective", 1e-4f);
}

TEST(vxMat4Test, OrthographicMapsTheBoxToClipSpace) {
    vxMat4 ortho;
    mat4Orthographic(&ortho, 0, 320, 0, 480, -1024, 1024);
    // The corners (0, 0) and (320, 480) land on (−1, −1) and (1, 1). The centre at z 1024 maps to
    // −1, because −2 / 2048 × 1024 = −1 with no offset for a symmetric depth range.
    const vxVec3 corners[][2] = {{{0, 0, 0}, {-1, -1, 0}}, {{320, 480, 0}, {1, 1, 0}}, {{160, 240, 1024}, {0, 0, -1}}};
    for (const auto& corner : corners) {
        vxVec3 clip;
        vec3TransformCoord(&clip, &corner[0], &ortho);
        EXPECT_NEAR(clip.x, corner[1].x, 1e-6f);
        EXPECT_NEAR(clip.y, corner[1].y, 1e-6f);
        EXPECT_NEAR(clip.z, corner[1].z, 1e-6f);
    }
}

TEST(vxMat4Test, LookAtMovesTheEyeToTheOriginLookingDownMinusZ) {
    const vxVec3 eye{3, 4, 10}, center{3, 4, 0}, up{0, 1, 0};
    vxMat4 view;
    mat4LookAt(&view, &eye, &center, &up);
    vxVec3 atEye, atCenter;
    vec3TransformCoord(&atEye, &eye, &view);
    vec3TransformCoord(&atCenter, &center, &view);
    EXPECT_NEAR(atEye.x, 0, 1e-6f);
    EXPECT_NEAR(atEye.y, 0, 1e-6f);
    EXPECT_NEAR(atEye.z, 0, 1e-6f);
    // center lies 10 units straight ahead of the eye, so it lands at z −10.
    EXPECT_NEAR(atCenter.z, -10, 1e-5f);
}

TEST(vxMat4Test, AffineToGLPlacesTheSixValues) {
    // The fields are a, b, c, d, tx, ty. a and b fill the first column, c and d the second, and tx
    // and ty the translation, while z keeps its identity row and column.
    const CGAffineTransform t{1.5, 0.5, -0.5, 2, 10, 20};
    vxMat4 m;
    affineToGL(&t, &m);
    expectNear(m, fromColumns({1.5f, 0.5f, 0, 0, -0.5f, 2, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1}), "affine", 0);
}

TEST(vxMat4Test, VectorHelpers) {
    vxVec3 a, b, out;
    vec3Fill(&a, 1, 0, 0);
    vec3Fill(&b, 0, 1, 0);
    vec3Cross(&out, &a, &b);
    EXPECT_EQ(out.z, 1);
    vec3Fill(&a, 3, 4, 12);
    // 9 + 16 + 144 = 169, so the length is exactly 13.
    EXPECT_FLOAT_EQ(vec3Length(&a), 13);
    vec3Normalize(&out, &a);
    EXPECT_FLOAT_EQ(vec3Length(&out), 1);
    vec3Subtract(&out, &a, &b);
    // a − b = (3, 4 − 1, 12), so y is 3.
    EXPECT_EQ(out.y, 3);
    // Assigning a vector to itself must leave it unchanged.
    vec3Assign(&out, &out);
    EXPECT_EQ(out.x, 3);

    vxVec4 v, transformed;
    vec4Fill(&v, 1, 2, 3, 1);
    vxMat4 translation;
    mat4Translation(&translation, 10, 20, 30);
    // w = 1 picks up the translation column: (1 + 10, 2 + 20, 3 + 30).
    vec4Transform(&transformed, &v, &translation);
    EXPECT_EQ(transformed.x, 11);
    EXPECT_EQ(transformed.y, 22);
    EXPECT_EQ(transformed.z, 33);
    EXPECT_EQ(transformed.w, 1);
}

}  // namespace
