// GoogleTest
#include <gtest/gtest.h>

// STD
#include <thread>

// Vexel
#include "engine/base/vxMatrixStack.h"

namespace {

// Reads the top of the given mode's stack through getMatrix. The mode may differ from the current
// one.
vxMat4 top(uint32_t mode) {
    vxMat4 m;
    getMatrix(mode, &m);
    return m;
}

bool isIdentity(const vxMat4& m) {
    vxMat4 identity;
    mat4Identity(&identity);
    for (int i = 0; i < 16; ++i)
        if (m.mat[i] != identity.mat[i]) return false;
    return true;
}

class MatrixStackTest : public ::testing::Test {
protected:
    // Frees this thread's stacks, so the next test sees them freshly set up.
    void TearDown() override { freeMatrixStacks(); }
};

TEST_F(MatrixStackTest, SetUpGivesEachStackOneIdentityWithModelViewCurrent) {
    // Before any matrixMode call, all three stacks hold identity and translate goes to model-view,
    // so model-view is the default.
    for (uint32_t mode : {VX_MODELVIEW, VX_PROJECTION, VX_TEXTURE}) EXPECT_TRUE(isIdentity(top(mode))) << mode;
    translateMatrix(1, 2, 3);
    EXPECT_EQ(top(VX_MODELVIEW).mat[12], 1);
    EXPECT_TRUE(isIdentity(top(VX_PROJECTION)));
}

TEST_F(MatrixStackTest, AnUnknownModeLeavesTheCurrentStack) {
    matrixMode(VX_PROJECTION);
    matrixMode(0x1703);
    translateMatrix(5, 0, 0);
    EXPECT_EQ(top(VX_PROJECTION).mat[12], 5);
    vxMat4 untouched = top(VX_PROJECTION);
    // untouched already holds the projection top, so still reading 5 shows that getMatrix with an
    // unknown mode writes nothing.
    getMatrix(0x1703, &untouched);
    EXPECT_EQ(untouched.mat[12], 5);
}

TEST_F(MatrixStackTest, PushMultiplyPopRestoresTheTop) {
    matrixMode(VX_MODELVIEW);
    translateMatrix(10, 0, 0);
    pushMatrix();
    vxMat4 scale{};
    scale.mat[0] = scale.mat[5] = scale.mat[10] = 2;
    scale.mat[15] = 1;
    multMatrix(&scale);
    translateMatrix(1, 0, 0);  // in scaled space: 2 units
    // 10 from before the push, plus 1 scaled by 2, gives 12.
    EXPECT_EQ(top(VX_MODELVIEW).mat[12], 12);
    EXPECT_EQ(top(VX_MODELVIEW).mat[0], 2);
    popMatrix();
    // The pop drops the scaled copy, and the saved top with only the translation of 10 comes back.
    EXPECT_EQ(top(VX_MODELVIEW).mat[12], 10);
    EXPECT_EQ(top(VX_MODELVIEW).mat[0], 1);
    loadIdentity();
    EXPECT_TRUE(isIdentity(top(VX_MODELVIEW)));
}

TEST_F(MatrixStackTest, GrowsByFiftyAndKeepsEveryMatrix) {
    vxMatrixStack stack;
    matrixStackInit(&stack);
    // Trace of the steps below: after 29 pushes the capacity is still 30, but the 30th push
    // already grows it to 80, and the 80th push grows it to 130. Growth happens when a push fills
    // the last slot.
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.count, 0);
    EXPECT_EQ(stack.top, nullptr);
    const std::pair<int, int> steps[] = {{29, 30}, {30, 80}, {79, 80}, {80, 130}};
    int pushed = 0;
    for (auto [count, capacity] : steps) {
        for (; pushed < count; ++pushed) {
            vxMat4 m;
            // Each matrix records its push index in its x translation, so the loop after it can
            // see that every matrix survived the reallocations.
            mat4Translation(&m, static_cast<float>(pushed), 0, 0);
            matrixStackPush(&stack, &m);
        }
        EXPECT_EQ(stack.count, count);
        EXPECT_EQ(stack.capacity, capacity);
    }
    for (int i = 0; i < stack.count; ++i) EXPECT_EQ(stack.storage[i].mat[12], static_cast<float>(i));
    EXPECT_EQ(stack.top, &stack.storage[stack.count - 1]);
    matrixStackPop(&stack);
    // 80 matrices were pushed, with indices 0..79. After one pop the top holds 78.
    EXPECT_EQ(stack.top->mat[12], 78);
    matrixStackRelease(&stack);
    // Release returns the stack to the empty state that init produced.
    EXPECT_EQ(stack.capacity, 0);
    EXPECT_EQ(stack.count, 0);
    EXPECT_EQ(stack.top, nullptr);
}

TEST_F(MatrixStackTest, FreeingSetsEverythingUpAgainOnTheNextModeCall) {
    matrixMode(VX_PROJECTION);
    translateMatrix(3, 0, 0);
    pushMatrix();
    freeMatrixStacks();
    matrixMode(VX_TEXTURE);  // sets up again, then selects texture
    // Projection is identity again: the earlier translation and push were discarded along with the
    // stacks.
    EXPECT_TRUE(isIdentity(top(VX_PROJECTION)));
    translateMatrix(1, 0, 0);
    EXPECT_EQ(top(VX_TEXTURE).mat[12], 1);
    EXPECT_TRUE(isIdentity(top(VX_MODELVIEW)));
}

TEST_F(MatrixStackTest, EachThreadHasItsOwnStacks) {
    matrixMode(VX_MODELVIEW);
    translateMatrix(7, 0, 0);
    float seenByOtherThread = -1;
    // The other thread gets its own fresh model-view, with 0 in mat[12], while this thread's 7
    // stays. It frees its own stacks before it ends, since TearDown frees only this thread's
    // stacks.
    std::thread([&] {
        seenByOtherThread = top(VX_MODELVIEW).mat[12];
        freeMatrixStacks();
    }).join();
    EXPECT_EQ(seenByOtherThread, 0);
    EXPECT_EQ(top(VX_MODELVIEW).mat[12], 7);
}

using MatrixStackDeathTest = MatrixStackTest;

TEST_F(MatrixStackDeathTest, PoppingTheSetUpIdentityIsCaughtInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are off";
#else
    matrixMode(VX_MODELVIEW);
    // Model-view holds only its set-up identity, so one pop without a push trips the assert.
    EXPECT_DEATH(popMatrix(), "more pops than pushes");
#endif
}

}  // namespace
