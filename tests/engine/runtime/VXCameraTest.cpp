// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cfloat>
#include <regex>

// Vexel
#include "engine/runtime/VXCamera.h"
#include "engine/base/vxMatrixStack.h"

namespace {

// Copy of the current top of the model-view stack.
vxMat4 modelView() {
    vxMat4 m;
    getMatrix(VX_MODELVIEW, &m);
    return m;
}

// Compares all 16 elements and reports the index of any that differ.
void expectMatrix(const vxMat4& actual, const vxMat4& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(actual.mat[i], expected.mat[i]) << "element " << i;
}

class VXCameraTest : public ::testing::Test {
protected:
    // Every test starts from an identity model-view, and TearDown frees the stacks so the next
    // test builds them anew.
    void SetUp() override {
        matrixMode(VX_MODELVIEW);
        loadIdentity();
    }
    void TearDown() override { freeMatrixStacks(); }
};

TEST_F(VXCameraTest, StartsAtTheDefaultEyeLookingDown) {
    Ref<VXCamera> camera = vxNew<VXCamera>();
    float x, y, z;
    camera->eyeX(&x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The default eye sits FLT_EPSILON above the origin, the same value getZEye returns.
    EXPECT_EQ(z, FLT_EPSILON);
    EXPECT_EQ(VXCamera::getZEye(), FLT_EPSILON);
    camera->upX(&x, &y, &z);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(camera->dirty());

    // A fresh camera multiplies the identity on: the stack is unchanged.
    translateMatrix(3, 4, 5);
    const vxMat4 before = modelView();
    // An untouched camera multiplies the identity on, which leaves the stack unchanged.
    camera->locate();
    expectMatrix(modelView(), before);
}

TEST_F(VXCameraTest, MovingMarksDirtyAndLocateRebuildsOnce) {
    Ref<VXCamera> camera = vxNew<VXCamera>();
    camera->setEyeX(1, 2, 10);
    EXPECT_TRUE(camera->dirty());
    camera->setCenterX(1, 2, 0);
    camera->setUpX(0, 1, 0);

    vxMat4 expected;
    const vxVec3 eye{1, 2, 10}, center{1, 2, 0}, up{0, 1, 0};
    // Expected matrix built from the same eye, center and up that were given to the camera.
    mat4LookAt(&expected, &eye, &center, &up);

    camera->locate();
    EXPECT_FALSE(camera->dirty());
    expectMatrix(modelView(), expected);

    // Not dirty: the stored matrix is multiplied again as it is.
    loadIdentity();
    // locate multiplies onto the current matrix, so after loadIdentity the result is the stored
    // matrix alone.
    camera->locate();
    expectMatrix(modelView(), expected);

    // restore returns the camera to its defaults, which locate then applies as the identity.
    camera->restore();
    loadIdentity();
    camera->locate();
    vxMat4 identity;
    expectMatrix(modelView(), *mat4Identity(&identity));
}

TEST_F(VXCameraTest, DescribesItsCenter) {
    Ref<VXCamera> camera = vxNew<VXCamera>();
    camera->setCenterX(1.5f, -2, 0.25f);
    // The center is printed with two decimals, comma-separated, after the object's hex address.
    EXPECT_TRUE(std::regex_match(camera->description(),
                                 std::regex(R"(<VXCamera = 0x[0-9a-f]+ \| center = \(1\.50,-2\.00,0\.25\)>)")))
        << camera->description();
}

}  // namespace
