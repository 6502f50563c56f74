// Progress transitions read back half-way on the real GL context: which part of the window
// shows the snapshot (upright) and which the live scene behind it, for each timer shape.

// STD
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXLayerColor.h"
#include "engine/transitions/VXTransitionProgress.h"
#include "tests/support/CaseName.h"
#include "tests/support/DirectorViewTest.h"

namespace {

constexpr _vxColor4B kRed{255, 0, 0, 255};
constexpr _vxColor4B kGreen{0, 255, 0, 255};
constexpr _vxColor4B kBlue{0, 0, 255, 255};

struct Sample {
    int x, y;
    _vxColor4B colour;
};

struct ProgressCase {
    const char* name;
    std::function<VXTransitionScene*(double, VXScene*)> make;
    /// Half-way, on the 320 × 480 window: the outgoing scene is red below and green above,
    /// the incoming one blue.
    std::vector<Sample> halfWay;
};

using case_name::PrintTo;

template <class T>
std::function<VXTransitionScene*(double, VXScene*)> maker() {
    return [](double d, VXScene* s) -> VXTransitionScene* { return T::transitionWithDuration(d, s); };
}

class VXTransitionProgressTest : public DirectorViewTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(VXTransitionProgressTest, ShowsTheSnapshotUprightOverTheLiveSceneHalfWay) {
    VXScene* out = VXScene::node();
    out->addChild(VXLayerColor::layerWithColor(kRed, 320, 240));
    VXLayerColor* top = VXLayerColor::layerWithColor(kGreen, 320, 240);
    top->setPosition({0, 240});
    out->addChild(top);
    VXScene* in = VXScene::node();
    in->addChild(VXLayerColor::layerWithColor(kBlue));
    director->runWithScene(out);
    frame();
    director->replaceScene(GetParam().make(1.0, in));
    frame();
    frames(31);
    for (const Sample& s : GetParam().halfWay) {
        const _vxColor4B pixel = screenPixel(s.x, s.y);
        EXPECT_EQ(pixel.r, s.colour.r) << "at (" << s.x << ", " << s.y << ")";
        EXPECT_EQ(pixel.g, s.colour.g) << "at (" << s.x << ", " << s.y << ")";
        EXPECT_EQ(pixel.b, s.colour.b) << "at (" << s.x << ", " << s.y << ")";
    }
    frames(35);
    EXPECT_EQ(director->runningScene(), in);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, VXTransitionProgressTest,
    ::testing::Values(
        // The outgoing snapshot keeps the sector clockwise from twelve o'clock: the right half.
        ProgressCase{"RadialCCW", maker<VXTransitionProgressRadialCCW>(),
                     {{80, 240, kBlue}, {240, 120, kRed}, {240, 360, kGreen}}},
        ProgressCase{"RadialCW", maker<VXTransitionProgressRadialCW>(),
                     {{240, 240, kBlue}, {80, 120, kRed}, {80, 360, kGreen}}},
        ProgressCase{"Horizontal", maker<VXTransitionProgressHorizontal>(),
                     {{80, 240, kBlue}, {240, 120, kRed}, {240, 360, kGreen}}},
        ProgressCase{"Vertical", maker<VXTransitionProgressVertical>(), {{160, 360, kBlue}, {160, 60, kRed}}},
        // The incoming snapshot grows from the centre over the live outgoing scene.
        ProgressCase{"InOut", maker<VXTransitionProgressInOut>(),
                     {{160, 240, kBlue}, {20, 20, kRed}, {20, 460, kGreen}}},
        ProgressCase{"OutIn", maker<VXTransitionProgressOutIn>(),
                     {{160, 200, kRed}, {160, 280, kGreen}, {20, 20, kBlue}}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

}  // namespace
