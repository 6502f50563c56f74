// The continuous-mesh effects: vertex positions after update(t) without drawing, the lens
// computed only when dirty, the shake's range and generator, the flip's size check.

// STD
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/effects/VXGrid3DEffects.h"
#include "engine/base/VXException.h"
#include "tests/engine/effects/EffectTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using VXGrid3DEffectsTest = EffectTest;

// One row of the vertex table: make builds a new action on each call, so every parameterised run
// starts its own action on the fixture's own node, and expected is compared per coordinate within
// 2e-3.
struct VertexCase {
    const char* name;
    std::function<VXGrid3DAction*()> make;
    double t;
    CGPoint position;  // grid position of the vertex checked
    _vxVertex3F expected;
};

using case_name::PrintTo;

// A 4 × 4 grid over 320 × 480 points: vertex (i, j) starts at (80·i, 120·j, 0).
const std::vector<VertexCase> kVertexCases = {
    {"Waves3D", [] { return VXWaves3D::actionWithDuration(1, {4, 4}, 1, 10); }, 0, {1, 1}, {80, 120, 9.0930f}},
    {"Waves3D", [] { return VXWaves3D::actionWithDuration(1, {4, 4}, 1, 10); }, 0.5, {1, 1}, {80, 120, -9.0930f}},
    {"Waves3D", [] { return VXWaves3D::actionWithDuration(1, {4, 4}, 1, 10); }, 1, {1, 1}, {80, 120, 9.0930f}},
    {"Ripple3D centre", [] { return VXRipple3D::actionWithDuration(1, {4, 4}, {80, 120}, 200, 1, 10); }, 0, {1, 1}, {80, 120, 9.1295f}},
    {"Ripple3D centre", [] { return VXRipple3D::actionWithDuration(1, {4, 4}, {80, 120}, 200, 1, 10); }, 0.5, {1, 1}, {80, 120, -9.1295f}},
    {"Ripple3D inside", [] { return VXRipple3D::actionWithDuration(1, {4, 4}, {80, 120}, 200, 1, 10); }, 1, {0, 0}, {0, 0, -0.5043f}},
    {"Ripple3D outside", [] { return VXRipple3D::actionWithDuration(1, {4, 4}, {80, 120}, 200, 1, 10); }, 0.5, {4, 4}, {320, 480, 0}},
    {"Liquid inner", [] { return VXLiquid::actionWithDuration(1, {4, 4}, 1, 10); }, 0, {1, 1}, {87.1736f, 129.3204f, 0}},
    {"Liquid inner", [] { return VXLiquid::actionWithDuration(1, {4, 4}, 1, 10); }, 0.5, {1, 1}, {72.8264f, 110.6796f, 0}},
    {"Liquid border", [] { return VXLiquid::actionWithDuration(1, {4, 4}, 1, 10); }, 0.5, {0, 1}, {0, 120, 0}},
    {"Waves both", [] { return VXWaves::actionWithDuration(1, {4, 4}, 1, 10, true, true); }, 0, {1, 1}, {89.3204f, 127.7908f, 0}},
    {"Waves both", [] { return VXWaves::actionWithDuration(1, {4, 4}, 1, 10, true, true); }, 0.5, {1, 1}, {70.6796f, 113.5060f, 0}},
    {"Waves horizontal", [] { return VXWaves::actionWithDuration(1, {4, 4}, 1, 10, true, false); }, 1, {1, 1}, {80, 127.1736f, 0}},
    {"Twirl", [] { return VXTwirl::actionWithDuration(1, {4, 4}, {160, 240}, 1, 10); }, 0, {1, 3}, {80, 360, 0}},
    {"Twirl", [] { return VXTwirl::actionWithDuration(1, {4, 4}, {160, 240}, 1, 10); }, 0.25, {1, 3}, {28.9926f, 179.6920f, 0}},
    {"Twirl", [] { return VXTwirl::actionWithDuration(1, {4, 4}, {160, 240}, 1, 10); }, 0.25, {0, 0}, {386.1553f, 419.0357f, 0}},
    {"FlipX3D moving", [] { return VXFlipX3D::actionWithDuration(1); }, 0, {0, 1}, {0, 480, 0}},
    {"FlipX3D moving", [] { return VXFlipX3D::actionWithDuration(1); }, 0.5, {0, 1}, {93.7258f, 480, 80}},
    {"FlipX3D other", [] { return VXFlipX3D::actionWithDuration(1); }, 0.5, {1, 0}, {226.2742f, 0, -80}},
    // sin of the single-precision π is just below 0, so the floor gives a lift of 1.
    {"FlipX3D moving", [] { return VXFlipX3D::actionWithDuration(1); }, 1, {0, 0}, {320, 0, 1}},
    {"FlipY3D moving", [] { return VXFlipY3D::actionWithDuration(1); }, 0.5, {1, 0}, {320, 140.5887f, 120}},
    {"FlipY3D other", [] { return VXFlipY3D::actionWithDuration(1); }, 0.5, {0, 1}, {0, 339.4113f, -120}},
    {"PageTurn3D", [] { return VXPageTurn3D::actionWithDuration(1, {4, 4}); }, 0, {1, 1}, {80, 120, 0.5f}},
    {"PageTurn3D", [] { return VXPageTurn3D::actionWithDuration(1, {4, 4}); }, 0.5, {1, 1}, {74.9074f, 120.3963f, 3.4688f}},
    {"PageTurn3D", [] { return VXPageTurn3D::actionWithDuration(1, {4, 4}); }, 0.5, {4, 0}, {70.9851f, 85.9654f, 37.0893f}},
    {"PageTurn3D edge-on", [] { return VXPageTurn3D::actionWithDuration(1, {4, 4}); }, 1, {1, 1}, {0, 126.3439f, 0.5f}},
    {"PageTurn3D edge-on", [] { return VXPageTurn3D::actionWithDuration(1, {4, 4}); }, 1, {4, 0}, {0, 116.4965f, 0.5f}},
};

class Vertices : public ::testing::WithParamInterface<VertexCase>, public EffectTest {};

// Worked values from the table: Waves3D at (1, 1) gives z = 10·sin(2πt + 2), so 9.0930 at t = 0
// and 1 and −9.0930 at t = 0.5. Liquid's 87.1736 and 129.3204 are 80 + 10·sin 0.8 and 120 + 10·sin
// 1.2, and both offsets change sign at t = 0.5. Waves both's y, 127.7908, is 120 + 10·sin
// 0.893204, which uses the x already moved to 89.3204 rather than 80.
TEST_P(Vertices, UpdateMovesTheVertexAsItsFormulaSays) {
    const VertexCase& c = GetParam();
    // start runs startWithTarget, which puts the action's grid on the node; update(t) then writes
    // the vertices into that grid without drawing anything.
    VXGrid3DAction* action = start(c.make());
    action->update(c.t);
    ASSERT_NE(grid3D(), nullptr);
    const _vxVertex3F v = grid3D()->vertex(c.position);
    EXPECT_NEAR(v.x, c.expected.x, 2e-3);
    EXPECT_NEAR(v.y, c.expected.y, 2e-3);
    EXPECT_NEAR(v.z, c.expected.z, 2e-3);
    expectAllFinite();
}

// Several cases share a name, so each test name is the case name plus its index. Any character
// that is not a letter or digit becomes '_', so "Ripple3D centre" as case 3 runs as
// Ripple3D_centre_3.
INSTANTIATE_TEST_SUITE_P(Effects, Vertices, ::testing::ValuesIn(kVertexCases), [](const auto& info) {
    std::string name = std::string(info.param.name) + "_" + std::to_string(info.index);
    for (char& ch : name) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Each effect is checked over its whole grid at t = 0, 0.5 and 1 rather than at one vertex, on 15
// × 10 wherever the effect takes a size.
TEST_F(VXGrid3DEffectsTest, EveryEffectStaysFiniteAtStartMiddleAndEnd) {
    const std::vector<std::function<VXGrid3DAction*()>> makers = {
        [] { return VXWaves3D::actionWithDuration(1, {15, 10}, 3, 40); },
        [] { return VXFlipX3D::actionWithDuration(1); },
        [] { return VXFlipY3D::actionWithDuration(1); },
        [] { return VXLens3D::actionWithDuration(1, {15, 10}, {160, 240}, 240); },
        [] { return VXRipple3D::actionWithDuration(1, {15, 10}, {160, 240}, 240, 4, 160); },
        [] { return VXShaky3D::actionWithDuration(1, {15, 10}, 4, true); },
        [] { return VXLiquid::actionWithDuration(1, {15, 10}, 4, 20); },
        [] { return VXWaves::actionWithDuration(1, {15, 10}, 4, 20, true, true); },
        [] { return VXTwirl::actionWithDuration(1, {15, 10}, {160, 240}, 1, 2.5); },
        [] { return VXPageTurn3D::actionWithDuration(1, {15, 10}); },
    };
    for (const auto& make : makers) {
        // Each effect gets a new node, so its action makes its own grid instead of replacing the
        // grid the previous effect left behind.
        node = VXNode::node();
        VXGrid3DAction* action = start(make());
        for (double t : {0.0, 0.5, 1.0}) {
            action->update(t);
            expectAllFinite();
        }
    }
}

TEST_F(VXGrid3DEffectsTest, TheLensIsComputedOnceUntilItMovesOrRestarts) {
    // 8 × 8 tiles of 40 × 60: vertex (3, 4) lies 40 left of the lens.
    VXLens3D* lens = start(VXLens3D::actionWithDuration(1, {8, 8}, {160, 240}, 100));
    lens->update(0);
    EXPECT_NEAR(grid3D()->vertex({3, 4}).z, 48.9558f, 1e-3);  // 0.6^0.7 · 100 · 0.7
    EXPECT_EQ(grid3D()->vertex({4, 4}).z, 0);                  // at the centre itself
    // This vertex is zeroed by hand, so it only changes again if the next update recomputes the
    // lens.
    grid3D()->setVertex({3, 4}, {0, 0, 0});
    // Setting the position the lens already has does not mark it dirty, and neither does changing
    // the lens effect, so update(0.5) must leave the zeroed vertex alone.
    lens->setPosition({160, 240});
    lens->setLensEffect(0.5f);
    lens->update(0.5);
    EXPECT_EQ(grid3D()->vertex({3, 4}).z, 0) << "not dirty: nothing recomputed";
    // A real move marks the lens dirty, and the recomputation also takes up the 0.5 lens effect.
    // Vertex (4, 4) is now 40 from the centre, so z = 0.6^0.5 · 100 · 0.5 ≈ 38.73.
    lens->setPosition({120, 240});
    lens->update(0.6);
    EXPECT_EQ(grid3D()->vertex({3, 4}).z, 0) << "the lens now sits on this vertex";
    EXPECT_NEAR(grid3D()->vertex({4, 4}).z, std::pow(0.6f, 0.5f) * 50, 1e-3);
    // This vertex is zeroed again, so a positive z after the restart can only come from a fresh
    // computation.
    grid3D()->setVertex({4, 4}, {0, 0, 0});
    lens->startWithTarget(node);  // a fresh grid, and the lens draws again
    lens->update(0);
    EXPECT_GT(grid3D()->vertex({4, 4}).z, 0);
}

// The grid is 4 × 4 tiles of 80 × 120 points. The loops run to 4 inclusive because a 4 × 4 grid
// has 5 × 5 vertices, and each coordinate's offset from the original vertex is checked on its own.
TEST_F(VXGrid3DEffectsTest, ShakingByRangeOneMovesByMinusOneOrZeroAndRangeZeroNotAtAll) {
    VXShaky3D* shaky = start(VXShaky3D::actionWithDuration(1, {4, 4}, 1, true));
    shaky->update(0.5);
    for (double i = 0; i <= 4; ++i) {
        for (double j = 0; j <= 4; ++j) {
            const _vxVertex3F v = grid3D()->vertex({i, j}), o = grid3D()->originalVertex({i, j});
            for (float d : {v.x - o.x, v.y - o.y, v.z - o.z}) EXPECT_TRUE(d == -1 || d == 0) << d;
        }
    }
    // With range 0 on a new node, vertex (2, 2) stays exactly where it started: (2 · 80, 2 · 120,
    // 0) = (160, 240, 0).
    node = VXNode::node();
    VXShaky3D* still = start(VXShaky3D::actionWithDuration(1, {4, 4}, 0, true));
    still->update(0.5);
    const _vxVertex3F v = grid3D()->vertex({2, 2});
    EXPECT_EQ(v.x, 160);
    EXPECT_EQ(v.y, 240);
    EXPECT_EQ(v.z, 0);
}

// The shared random() sequence is seeded, two values are recorded, and it is reseeded with the
// same seed. If the shake drew from random() while updating, the next two values would differ from
// those recorded.
TEST_F(VXGrid3DEffectsTest, ShakingLeavesTheGamesRandomSequenceAlone) {
    srandom(2024);
    const long first = random(), second = random();
    srandom(2024);
    VXShaky3D* shaky = start(VXShaky3D::actionWithDuration(1, {4, 4}, 5, true));
    shaky->update(0.2);
    shaky->update(0.4);
    EXPECT_EQ(random(), first);
    EXPECT_EQ(random(), second);
}

// A square 2 × 2 and a 1 × 2 that is wrong in only one direction are both refused, with the same
// name and reason.
TEST_F(VXGrid3DEffectsTest, FlipsAreOneByOneOnly) {
    for (CGSize size : {CGSize{2, 2}, CGSize{1, 2}}) {
        try {
            vxCreate<VXFlipX3D>([&](VXFlipX3D& a) { return a.initWithSize(size, 1); });
            ADD_FAILURE() << "no exception";
        } catch (const VXException& e) {
            EXPECT_EQ(e.name(), "FlipX3D");
            EXPECT_EQ(e.reason(), "Grid size must be (1,1)");
        }
    }
    // actionWithDuration takes no size and builds the 1 × 1 grid itself; the copy keeps the
    // subclass.
    VXFlipY3D* flip = VXFlipY3D::actionWithDuration(2);
    EXPECT_EQ(flip->gridSize().width, 1);
    EXPECT_NE(dynamic_cast<VXFlipY3D*>(flip->copy()), nullptr);
}

// The copy keeps the duration and the amplitude but not the 0.25 amplitude rate: at t = 0 its
// vertex (1, 1) gets the full 10·sin 2 ≈ 9.0930, not a quarter of it.
TEST_F(VXGrid3DEffectsTest, CopiesRunTheSameEffectWithTheirRateBackAtOne) {
    VXWaves3D* waves = VXWaves3D::actionWithDuration(2, {4, 4}, 2, 10);
    waves->setAmplitudeRate(0.25f);
    auto* copy = dynamic_cast<VXWaves3D*>(waves->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->duration(), 2);
    EXPECT_EQ(copy->amplitude(), 10);
    EXPECT_EQ(copy->amplitudeRate(), 1.0f);
    start(copy)->update(0);
    EXPECT_NEAR(grid3D()->vertex({1, 1}).z, 9.0930f, 2e-3);
    // The lens copy keeps the position, but its lens effect is 0.7, not the 0.2 set on the
    // original. 0.7 is the exponent the lens test above uses before any setLensEffect.
    VXLens3D* lens = VXLens3D::actionWithDuration(1, {4, 4}, {10, 20}, 30);
    lens->setLensEffect(0.2f);
    VXLens3D* lensCopy = lens->copy();
    EXPECT_EQ(lensCopy->position().y, 20);
    EXPECT_EQ(lensCopy->lensEffect(), 0.7f);
}

}  // namespace
