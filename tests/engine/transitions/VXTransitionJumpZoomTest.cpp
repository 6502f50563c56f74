// Jump-zoom: the outgoing scene jumps out and the incoming one jumps in, each with its own
// jump, so neither moves the other at the frame where one jump ends and the next begins.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXDelayTime.h"
#include "engine/transitions/VXTransitionJumpZoom.h"
#include "tests/support/DirectorViewTest.h"

namespace {

using VXTransitionJumpZoomTest = DirectorViewTest;

TEST_F(VXTransitionJumpZoomTest, EachSceneJumpsItsOwnWholeWay) {
    VXScene* out = VXScene::node();
    VXScene* in = VXScene::node();
    // An action of the incoming scene's own, made before the transition's: the action manager
    // then steps the incoming scene first, and would start its jump before the outgoing scene
    // had finished one shared with it.
    in->runAction(VXDelayTime::actionWithDuration(10));
    director->runWithScene(out);
    frame();
    const double w = director->winSize().width;
    director->replaceScene(VXTransitionJumpZoom::transitionWithDuration(1.0, in));
    frame();
    // 0.5 s: the outgoing jump (0.25 s to 0.5 s) is over; the incoming one has just begun.
    frames(33);
    EXPECT_EQ(out->position().x, -w);
    EXPECT_EQ(out->position().y, 0);
    EXPECT_GT(in->position().x, w * 0.85);
    EXPECT_LE(in->position().x, w);
    // 0.75 s: the incoming jump has landed on the window.
    frames(15);
    EXPECT_NEAR(in->position().x, 0, 1e-9);
    EXPECT_NEAR(in->position().y, 0, 1e-9);
    EXPECT_EQ(out->position().x, -w);
    frames(20);
    EXPECT_EQ(director->runningScene(), in);
}

}  // namespace
