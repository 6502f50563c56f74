// The grid-action bases: a grid put on the node at start (or taken over when marked for
// reuse), stop and reuse, the amplitude actions and their copies, the abstract operations.

// STD
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXReverseTime.h"
#include "engine/effects/VXAmplitudeAction.h"
#include "engine/effects/VXGrid3DEffects.h"
#include "engine/effects/VXGridInstant.h"
#include "engine/base/VXException.h"
#include "tests/engine/effects/EffectTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using VXGridActionTest = EffectTest;

// The test fails if f returns normally. A VXException is checked for both name and reason; an
// exception of any other type is not caught here.
void expectException(const std::function<void()>& f, const std::string& name, const std::string& reason) {
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), name);
        EXPECT_EQ(e.reason(), reason);
    }
}

// The first grid is kept as a base pointer so it can still be checked after the tiled action has
// replaced it on the node.
TEST_F(VXGridActionTest, StartingPutsAnActiveGridOfItsKindAndSizeOnTheNode) {
    start(VXGrid3DAction::actionWithDuration(1, {3, 2}));
    ASSERT_NE(grid3D(), nullptr);
    EXPECT_TRUE(grid3D()->active());
    EXPECT_EQ(grid3D()->gridSize().width, 3);
    VXGridBase* first = grid3D();
    start(VXTiledGrid3DAction::actionWithDuration(1, {3, 2}));
    ASSERT_NE(tiledGrid(), nullptr);
    EXPECT_TRUE(tiledGrid()->active());
    EXPECT_FALSE(first->active()) << "the grid replaced is switched off";
}

// A 0 × 4 grid is not made: only a log line names it and the node keeps no grid. Updating the
// action afterwards writes nowhere, and its own vertex accessor reads back 0.
TEST_F(VXGridActionTest, AGridThatCannotBeMadeLeavesTheNodeWithoutOne) {
    testing::internal::CaptureStderr();
    VXWaves3D* waves = start(VXWaves3D::actionWithDuration(1, {0, 4}, 1, 10));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(node->grid(), nullptr);
    EXPECT_NE(log.find("VXWaves3D: no 0x4 grid"), std::string::npos) << log;
    waves->update(0.5);  // nothing to write into
    EXPECT_EQ(waves->vertex({0, 0}).z, 0);
}

// ReuseGrid(1) sets the count on the deformed grid. The next Waves3D starts on that same grid and
// uses up the count, and its update adds another 10·sin 2 to z, giving about 18.186.
TEST_F(VXGridActionTest, AReusedGridStartsTheNextActionFromTheDeformedMesh) {
    start(VXWaves3D::actionWithDuration(1, {4, 4}, 1, 10))->update(0);
    VXGrid3D* grid = grid3D();
    start(VXReuseGrid::actionWithTimes(1));
    EXPECT_EQ(grid->reuseGrid(), 1);
    start(VXWaves3D::actionWithDuration(1, {4, 4}, 1, 10))->update(0);
    EXPECT_EQ(grid3D(), grid);
    EXPECT_EQ(grid->reuseGrid(), 0);
    EXPECT_NEAR(grid->vertex({1, 1}).z, 2 * 9.0930f, 4e-3) << "the second wave adds to the first";
}

// A grid marked for reuse is refused when the next action wants another size (4 × 5) or another
// kind (tiled). Each case runs on a new node, so one case's failed start leaves nothing for the
// next.
TEST_F(VXGridActionTest, AGridMarkedForReuseMustFit) {
    const std::vector<std::function<VXGridAction*()>> misfits = {
        [] { return VXWaves3D::actionWithDuration(1, {4, 5}, 1, 10); },
        [] { return VXTiledGrid3DAction::actionWithDuration(1, {4, 4}); },
    };
    for (const auto& make : misfits) {
        node = VXNode::node();
        start(VXGrid3DAction::actionWithDuration(1, {4, 4}));
        start(VXReuseGrid::actionWithTimes(1));
        expectException([&] { start(make()); }, "GridBase", "Cannot reuse grid");
    }
    // Here setReuseGrid marks the grid directly. After StopGrid switches the grid off,
    // ReuseGrid(3) adds nothing, and the leftover count still makes a matching 4 × 4 action throw.
    node = VXNode::node();
    start(VXGrid3DAction::actionWithDuration(1, {4, 4}));
    grid3D()->setReuseGrid(1);
    start(VXStopGrid::action());
    EXPECT_FALSE(grid3D()->active());
    start(VXReuseGrid::actionWithTimes(3));
    EXPECT_EQ(grid3D()->reuseGrid(), 1) << "an inactive grid gains no reuse";
    expectException([&] { start(VXGrid3DAction::actionWithDuration(1, {4, 4})); }, "GridBase", "Cannot reuse grid");
}

// A plain VXGridAction has no grid to make, and VXMoveBy has no amplitude rate. Wrapped in
// VXAccelAmplitude, the move starts without trouble, but its update throws the same amplitude
// exception.
TEST_F(VXGridActionTest, AbstractOperationsThrow) {
    VXGridAction* plain = vxGridActionWith<VXGridAction>(1, {2, 2});
    expectException([&] { plain->grid(); }, "GridBase", "Abstract class needs implementation");
    VXActionInterval* move = VXMoveBy::actionWithDuration(1, {1, 1});
    expectException([&] { move->setAmplitudeRate(1); }, "IntervalAction (Amplitude)", "Abstract class needs implementation");
    expectException([&] { move->getAmplitudeRate(); }, "IntervalAction (Amplitude)", "Abstract class needs implementation");
    VXAccelAmplitude* amplitude = VXAccelAmplitude::actionWithAction(move, 1);
    start(amplitude);
    expectException([&] { amplitude->update(0.5); }, "IntervalAction (Amplitude)", "Abstract class needs implementation");
}

// Reversing gives a VXReverseTime whose update(0) shows the page at t = 1. There vertex (1, 1)
// lies at x = 0, as in the edge-on cases of the effects table.
TEST_F(VXGridActionTest, CopiesKeepClassDurationAndSizeAndReversePlaysBackwards) {
    VXPageTurn3D* turn = VXPageTurn3D::actionWithDuration(2, {5, 3});
    auto* copy = dynamic_cast<VXPageTurn3D*>(turn->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->duration(), 2);
    EXPECT_EQ(copy->gridSize().width, 5);
    EXPECT_EQ(copy->gridSize().height, 3);
    auto* reverse = dynamic_cast<VXReverseTime*>(turn->reverse());
    ASSERT_NE(reverse, nullptr);
    start(reverse)->update(0);  // the page at t = 1: edge-on
    EXPECT_EQ(grid3D()->vertex({1, 1}).x, 0);
}

// wrap builds the amplitude action around the given effect; rate is the amplitude rate the effect
// must hold after update(t).
struct RateCase {
    const char* name;
    std::function<VXAmplitudeAction*(VXActionInterval*)> wrap;
    double t;
    float rate;
};

using case_name::PrintTo;

// With rate 1, AccelDeccel rises from 0 at the start to 1 at the middle and is back at 0 at the
// end. At the points checked, Accel equals t and Deccel equals 1 − t.
const std::vector<RateCase> kRateCases = {
    {"AccelDeccel", [](VXActionInterval* a) { return VXAccelDeccelAmplitude::actionWithAction(a, 1); }, 0, 0},
    {"AccelDeccel", [](VXActionInterval* a) { return VXAccelDeccelAmplitude::actionWithAction(a, 1); }, 0.25, 0.5f},
    {"AccelDeccel", [](VXActionInterval* a) { return VXAccelDeccelAmplitude::actionWithAction(a, 1); }, 0.5, 1},
    {"AccelDeccel", [](VXActionInterval* a) { return VXAccelDeccelAmplitude::actionWithAction(a, 1); }, 1, 0},
    {"Accel", [](VXActionInterval* a) { return VXAccelAmplitude::actionWithAction(a, 1); }, 0.25, 0.25f},
    {"Accel", [](VXActionInterval* a) { return VXAccelAmplitude::actionWithAction(a, 1); }, 1, 1},
    {"Deccel", [](VXActionInterval* a) { return VXDeccelAmplitude::actionWithAction(a, 1); }, 0.25, 0.75f},
    {"Deccel", [](VXActionInterval* a) { return VXDeccelAmplitude::actionWithAction(a, 1); }, 1, 0},
};

class Rates : public ::testing::WithParamInterface<RateCase>, public EffectTest {};

// The expected z is the Waves3D value 10·sin(2πt + 2) scaled by the rate. For example, AccelDeccel
// at t = 0.25 gives 10·cos 2 · 0.5 ≈ −2.081.
TEST_P(Rates, TheWrappedEffectGetsTheRateOfItsCurve) {
    const RateCase& c = GetParam();
    VXWaves3D* waves = VXWaves3D::actionWithDuration(1, {4, 4}, 1, 10);
    VXAmplitudeAction* amplitude = start(c.wrap(waves));
    amplitude->update(c.t);
    EXPECT_FLOAT_EQ(waves->amplitudeRate(), c.rate);
    EXPECT_NEAR(grid3D()->vertex({1, 1}).z, std::sin(float(2 * M_PI * c.t) + 2.0f) * 10 * c.rate, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(Amplitude, Rates, ::testing::ValuesIn(kRateCases), [](const auto& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.index);
});

// With rate 2, the curve gives 0.25 at t = 0.25 instead of 0.5. The copy runs its own copy of the
// wave, so the wave passed in keeps rate 1, and reverse comes back with rate 1.
TEST_F(VXGridActionTest, AnAmplitudeCopyRunsACopyOfItsEffect) {
    VXWaves3D* waves = VXWaves3D::actionWithDuration(1, {4, 4}, 1, 10);
    VXAccelDeccelAmplitude* amplitude = VXAccelDeccelAmplitude::actionWithAction(waves, 1);
    amplitude->setRate(2);
    VXActionInterval* copy = amplitude->copy();
    ASSERT_NE(dynamic_cast<VXAccelDeccelAmplitude*>(copy), nullptr);
    EXPECT_EQ(static_cast<VXAccelDeccelAmplitude*>(copy)->rate(), 2);
    start(copy)->update(0.25);
    EXPECT_NEAR(grid3D()->vertex({1, 1}).z, std::sin(float(M_PI / 2) + 2.0f) * 10 * 0.25f, 2e-3);
    EXPECT_EQ(waves->amplitudeRate(), 1) << "the original effect is not the one running";
    auto* reverse = dynamic_cast<VXAccelDeccelAmplitude*>(amplitude->reverse());
    ASSERT_NE(reverse, nullptr);
    EXPECT_EQ(reverse->rate(), 1);
}

}  // namespace
