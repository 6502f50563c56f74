// Flips: the outgoing scene turns away over the first half and is hidden, the incoming one
// turns into place over the second half, in the direction its class and orientation give;
// the zoom flips also shrink and grow the scenes.

// STD
#include <cmath>
#include <functional>
#include <ostream>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXCamera.h"
#include "engine/transitions/VXTransitionFlip.h"
#include "tests/support/DirectorViewTest.h"

namespace {

struct FlipCase {
    const char* name;
    std::function<VXTransitionScene*(double, VXScene*, int32_t)> make;
    int32_t orientation;
    /// The incoming camera's angle X, in degrees, and whether it turns up from 270 degrees.
    float inAngleX;
    bool upward;
    bool zoom;
};

void PrintTo(const FlipCase& c, std::ostream* out) { *out << c.name << " orientation " << c.orientation; }

template <class T>
std::function<VXTransitionScene*(double, VXScene*, int32_t)> maker() {
    return [](double d, VXScene* s, int32_t o) -> VXTransitionScene* { return T::transitionWithDuration(d, s, o); };
}

class VXTransitionFlipTest : public DirectorViewTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(VXTransitionFlipTest, TurnsTheOutgoingSceneAwayAndTheIncomingOneIntoPlace) {
    const FlipCase& c = GetParam();
    VXScene* out = VXScene::node();
    VXScene* in = VXScene::node();
    director->runWithScene(out);
    frame();
    director->replaceScene(c.make(1.0, in, c.orientation));
    frame();
    frames(16);  // a quarter of the way: the outgoing scene is turning
    EXPECT_TRUE(out->visible());
    EXPECT_FALSE(in->visible());
    if (c.zoom) {
        EXPECT_EQ(in->scale(), 0.5f);
        EXPECT_LT(out->scale(), 1.0f);
        EXPECT_GT(out->scale(), 0.5f);
    }
    frames(30);  // three quarters: the incoming scene is turning
    EXPECT_FALSE(out->visible());
    EXPECT_TRUE(in->visible());
    float x = 0, y = 0, z = 0;
    in->camera()->eyeX(&x, &y, &z);
    // The eye on the turning circle: sin(angle Z) along the tilt, negative on the way up
    // from 270 degrees, positive on the way down from 90.
    const double tilt = c.inAngleX * M_PI / 180;
    const double along = x * std::cos(tilt) + y * std::sin(tilt);
    EXPECT_EQ(along < 0, c.upward) << "eye (" << x << ", " << y << ", " << z << ")";
    EXPECT_GT(z, 0) << "past the side, facing the viewer again";
    if (c.zoom) {
        EXPECT_GT(in->scale(), 0.5f);
        EXPECT_LT(in->scale(), 1.0f);
    }
    frames(20);
    EXPECT_EQ(director->runningScene(), in);
}

INSTANTIATE_TEST_SUITE_P(
    Flips, VXTransitionFlipTest,
    ::testing::Values(FlipCase{"FlipX", maker<VXTransitionFlipX>(), 1, 0, true, false},
                      FlipCase{"FlipX", maker<VXTransitionFlipX>(), 0, 0, false, false},
                      FlipCase{"FlipY", maker<VXTransitionFlipY>(), 0, 90, true, false},
                      FlipCase{"FlipY", maker<VXTransitionFlipY>(), 1, 90, false, false},
                      FlipCase{"FlipAngular", maker<VXTransitionFlipAngular>(), 1, -45, true, false},
                      FlipCase{"FlipAngular", maker<VXTransitionFlipAngular>(), 0, -45, false, false},
                      FlipCase{"ZoomFlipX", maker<VXTransitionZoomFlipX>(), 1, 0, true, true},
                      FlipCase{"ZoomFlipY", maker<VXTransitionZoomFlipY>(), 0, 90, true, true},
                      FlipCase{"ZoomFlipAngular", maker<VXTransitionZoomFlipAngular>(), 0, -45, true, true},
                      FlipCase{"ZoomFlipAngular", maker<VXTransitionZoomFlipAngular>(), 1, -45, false, true}),
    [](const ::testing::TestParamInfo<FlipCase>& info) {
        return std::string(info.param.name) + "Orientation" + std::to_string(info.param.orientation);
    });

}  // namespace
