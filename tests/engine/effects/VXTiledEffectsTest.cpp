// The tiled effects: tile corners after update(t) without drawing, the fade-out distances,
// seeded orders reproducible and the game's random sequence untouched, shuffles landing on
// their slots, one-shot shattering.

// STD
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/effects/VXTiledEffects.h"
#include "tests/engine/effects/EffectTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using VXTiledEffectsTest = EffectTest;

// Compares all four corners exactly on x, y and z, with no tolerance. It suits corners that are
// copied or restored unchanged rather than computed.
bool sameQuad(const _vxQuad3& a, const _vxQuad3& b) {
    const _vxVertex3F* va[] = {&a.bl, &a.br, &a.tl, &a.tr};
    const _vxVertex3F* vb[] = {&b.bl, &b.br, &b.tl, &b.tr};
    for (int k = 0; k < 4; ++k) {
        if (va[k]->x != vb[k]->x || va[k]->y != vb[k]->y || va[k]->z != vb[k]->z) return false;
    }
    return true;
}

// A tile counts as off when every corner equals a value-initialised quad, with all coordinates
// zero.
bool isOff(const _vxQuad3& q) { return sameQuad(q, _vxQuad3{}); }

// One expectation: the action to make, the time t passed to update, the tile position, and the
// bottom-left and top-right corners that tile should then have.
struct TileCase {
    const char* name;
    std::function<VXTiledGrid3DAction*()> make;
    double t;
    CGPoint position;
    _vxVertex3F bl, tr;  // expected corners
};

using case_name::PrintTo;

// A 4 × 3 grid over 320 × 480 points: tile (i, j) spans (80·i, 160·j) to (80·i + 80, 160·j + 160).
const std::vector<TileCase> kTileCases = {
    {"FadeOutTR start", [] { return VXFadeOutTRTiles::actionWithDuration(1, {4, 3}); }, 0, {3, 2}, {240, 320, 0}, {320, 480, 0}},
    {"FadeOutTR gone", [] { return VXFadeOutTRTiles::actionWithDuration(1, {4, 3}); }, 1, {0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"FadeOutTR shrunk", [] { return VXFadeOutTRTiles::actionWithDuration(1, {4, 3}); }, 1, {3, 2}, {274.6876f, 389.3752f, 0}, {285.3124f, 410.6248f, 0}},
    {"FadeOutBL corner", [] { return VXFadeOutBLTiles::actionWithDuration(1, {4, 3}); }, 1, {0, 0}, {0, 0, 0}, {80, 160, 0}},
    {"FadeOutBL shrunk", [] { return VXFadeOutBLTiles::actionWithDuration(1, {4, 3}); }, 0.5, {3, 2}, {275.2940f, 390.5881f, 0}, {284.7060f, 409.4119f, 0}},
    {"FadeOutUp gone", [] { return VXFadeOutUpTiles::actionWithDuration(1, {4, 3}); }, 0.5, {1, 0}, {0, 0, 0}, {0, 0, 0}},
    {"FadeOutUp shrunk", [] { return VXFadeOutUpTiles::actionWithDuration(1, {4, 3}); }, 0.5, {1, 1}, {80, 232.9767f, 0}, {160, 247.0233f, 0}},
    {"FadeOutUp full", [] { return VXFadeOutUpTiles::actionWithDuration(1, {4, 3}); }, 0.5, {1, 2}, {80, 320, 0}, {160, 480, 0}},
    {"FadeOutDown bottom", [] { return VXFadeOutDownTiles::actionWithDuration(1, {4, 3}); }, 1, {1, 0}, {80, 0, 0}, {160, 160, 0}},
    {"FadeOutDown shrunk", [] { return VXFadeOutDownTiles::actionWithDuration(1, {4, 3}); }, 0.5, {1, 2}, {80, 385.7617f, 0}, {160, 414.2383f, 0}},
    {"WavesTiles3D", [] { return VXWavesTiles3D::actionWithDuration(1, {4, 3}, 1, 10); }, 0, {1, 1}, {80, 160, 6.7546f}, {160, 320, 6.7546f}},
    {"WavesTiles3D", [] { return VXWavesTiles3D::actionWithDuration(1, {4, 3}, 1, 10); }, 0.5, {1, 1}, {80, 160, -6.7546f}, {160, 320, -6.7546f}},
    {"JumpTiles3D even", [] { return VXJumpTiles3D::actionWithDuration(1, {4, 3}, 1, 10); }, 0.25, {1, 1}, {80, 160, 10}, {160, 320, 10}},
    {"JumpTiles3D odd", [] { return VXJumpTiles3D::actionWithDuration(1, {4, 3}, 1, 10); }, 0.25, {1, 0}, {80, 0, -10}, {160, 160, -10}},
    {"JumpTiles3D end", [] { return VXJumpTiles3D::actionWithDuration(1, {4, 3}, 1, 10); }, 1, {1, 0}, {80, 0, 0}, {160, 160, 0}},
    {"SplitRows even", [] { return VXSplitRows::actionWithDuration(1, 3); }, 0.5, {0, 0}, {-160, 0, 0}, {160, 160, 0}},
    {"SplitRows odd", [] { return VXSplitRows::actionWithDuration(1, 3); }, 0.5, {0, 1}, {160, 160, 0}, {480, 320, 0}},
    {"SplitRows even", [] { return VXSplitRows::actionWithDuration(1, 3); }, 1, {0, 2}, {-320, 320, 0}, {0, 480, 0}},
    {"SplitCols even", [] { return VXSplitCols::actionWithDuration(1, 4); }, 1, {0, 0}, {0, -480, 0}, {80, 0, 0}},
    {"SplitCols odd", [] { return VXSplitCols::actionWithDuration(1, 4); }, 0.5, {3, 0}, {240, 240, 0}, {320, 720, 0}},
};

// Runs each TileCase on EffectTest, which provides start, node, tiledGrid and expectAllFinite.
class Tiles : public ::testing::WithParamInterface<TileCase>, public EffectTest {};

TEST_P(Tiles, UpdateLeavesTheTileAsItsFormulaSays) {
    const TileCase& c = GetParam();
    // update is called directly with no frame drawn, so the tile holds what this one update
    // computed.
    start(c.make())->update(c.t);
    ASSERT_NE(tiledGrid(), nullptr);
    const _vxQuad3 q = tiledGrid()->tile(c.position);
    // Only two opposite corners are compared, within 2e-3 because the expected values are rounded
    // to four decimals. For example, FadeOutUp at t = 0.5 leaves row 0 off, row 1 shrunk about its
    // centre and row 2 whole.
    for (auto [got, want] : {std::pair{q.bl, c.bl}, std::pair{q.tr, c.tr}}) {
        EXPECT_NEAR(got.x, want.x, 2e-3);
        EXPECT_NEAR(got.y, want.y, 2e-3);
        EXPECT_NEAR(got.z, want.z, 2e-3);
    }
    // After the update, no vertex of the grid may be NaN or infinite.
    expectAllFinite();
}

// Several cases share a name, such as the two WavesTiles3D rows, so the index is appended. Spaces
// and other non-alphanumerics become underscores, because GoogleTest names must be identifiers.
INSTANTIATE_TEST_SUITE_P(Effects, Tiles, ::testing::ValuesIn(kTileCases), [](const auto& info) {
    std::string name = std::string(info.param.name) + "_" + std::to_string(info.index);
    for (char& ch : name) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Each effect runs over a 15 × 10 grid and is updated at t = 0, 0.5 and 1: both ends and the
// middle.
TEST_F(VXTiledEffectsTest, EveryEffectStaysFiniteAtStartMiddleAndEnd) {
    const std::vector<std::function<VXTiledGrid3DAction*()>> makers = {
        [] { return VXShakyTiles3D::actionWithDuration(1, {15, 10}, 5, true); },
        [] { return VXShatteredTiles3D::actionWithDuration(1, {15, 10}, 5, true); },
        [] { return VXShuffleTiles::actionWithDuration(1, {15, 10}, 25); },
        [] { return VXTurnOffTiles::actionWithDuration(1, {15, 10}, 25); },
        [] { return VXFadeOutTRTiles::actionWithDuration(1, {15, 10}); },
        [] { return VXFadeOutBLTiles::actionWithDuration(1, {15, 10}); },
        [] { return VXFadeOutUpTiles::actionWithDuration(1, {15, 10}); },
        [] { return VXFadeOutDownTiles::actionWithDuration(1, {15, 10}); },
        [] { return VXWavesTiles3D::actionWithDuration(1, {15, 10}, 4, 120); },
        [] { return VXJumpTiles3D::actionWithDuration(1, {15, 10}, 2, 30); },
        [] { return VXSplitRows::actionWithDuration(1, 9); },
        [] { return VXSplitCols::actionWithDuration(1, 9); },
    };
    for (const auto& make : makers) {
        // A fresh node for each effect, so every action starts on a target of its own.
        node = VXNode::node();
        VXTiledGrid3DAction* action = start(make());
        for (double t : {0.0, 0.5, 1.0}) {
            action->update(t);
            expectAllFinite();
        }
    }
}

TEST_F(VXTiledEffectsTest, TurningOffFollowsASeededOrderHalfWayAtHalfTime) {
    // Seed 7 fixes the order in which the 12 tiles of a 4 × 3 grid go off, and that order must
    // name each tile number exactly once.
    VXTurnOffTiles* first = start(VXTurnOffTiles::actionWithDuration(1, {4, 3}, 7));
    const std::vector<uint64_t> order = first->tilesOrder();
    ASSERT_EQ(order.size(), 12u);
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), std::vector<uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}.begin()));
    first->update(0.5);
    for (size_t k = 0; k < 12; ++k) {
        // Tile number n sits at (n / 3, n % 3), in x × 3 + y order; for example, 7 is tile (2, 1).
        // At t = 0.5 the first 6 tiles in the order are off and the other 6 are not.
        const CGPoint p{double(order[k] / 3), double(order[k] % 3)};
        EXPECT_EQ(isOff(tiledGrid()->tile(p)), k < 6) << k;
    }
    node = VXNode::node();
    VXTurnOffTiles* unseeded = start(VXTurnOffTiles::actionWithDuration(1, {4, 3}, 0xFFFFFFFF));
    // A different seed must not give back the seed-7 order.
    EXPECT_NE(unseeded->tilesOrder(), order) << "the sequence goes on instead of starting again";
    node = VXNode::node();
    // Running seed 7 again reproduces the order, and so does a copy of the first action.
    EXPECT_EQ(start(VXTurnOffTiles::actionWithDuration(1, {4, 3}, 7))->tilesOrder(), order);
    EXPECT_EQ(start(dynamic_cast<VXTurnOffTiles*>(first->copy()))->tilesOrder(), order);
}

TEST_F(VXTiledEffectsTest, TheEffectsLeaveTheGamesRandomSequenceAlone) {
    // The next three values of random() after srandom(99) are recorded, and the generator is
    // reseeded to 99 before the effects run.
    srandom(99);
    const long expected[] = {random(), random(), random()};
    srandom(99);
    for (VXTiledGrid3DAction* action : std::vector<VXTiledGrid3DAction*>{
             VXTurnOffTiles::actionWithDuration(1, {4, 3}, 7), VXShuffleTiles::actionWithDuration(1, {4, 3}, 3),
             VXShakyTiles3D::actionWithDuration(1, {4, 3}, 4, true)}) {
        node = VXNode::node();
        start(action)->update(0.5);
    }
    // Had any effect drawn from or reseeded the shared random() sequence, these values would
    // differ.
    for (long want : expected) EXPECT_EQ(random(), want);
}

TEST_F(VXTiledEffectsTest, ShuffledTilesLandOnTheirSlots) {
    VXShuffleTiles* shuffle = start(VXShuffleTiles::actionWithDuration(1, {4, 3}, 11));
    // At t = 0 the tile has not yet moved from its original.
    shuffle->update(0);
    EXPECT_TRUE(sameQuad(tiledGrid()->tile({2, 1}), tiledGrid()->originalTile({2, 1})));
    shuffle->update(1);
    // At t = 1, slot k holds the original quad of tile order[k], and getDelta gives that offset in
    // whole tiles. For example, if order[4] were 9, slot 4 = (1, 1) would hold tile (3, 0) with a
    // delta of (2, -1).
    const std::vector<uint64_t>& order = shuffle->tilesOrder();
    bool moved = false;
    for (uint64_t k = 0; k < 12; ++k) {
        const CGPoint slot{double(k / 3), double(k % 3)}, target{double(order[k] / 3), double(order[k] % 3)};
        EXPECT_TRUE(sameQuad(tiledGrid()->tile(slot), tiledGrid()->originalTile(target))) << k;
        const CGSize delta = shuffle->getDelta({slot.x, slot.y});
        EXPECT_EQ(delta.width, target.x - slot.x);
        EXPECT_EQ(delta.height, target.y - slot.y);
        // Guards against an identity order, under which every check above would pass without any
        // tile moving.
        moved = moved || order[k] != k;
    }
    EXPECT_TRUE(moved);
}

TEST_F(VXTiledEffectsTest, ShatteringHappensOnceAndShakingByOneMovesByMinusOneOrZero) {
    // With a range of 1, each sampled corner coordinate moves by -1 or 0 from its original.
    VXShatteredTiles3D* shattered = start(VXShatteredTiles3D::actionWithDuration(1, {4, 3}, 1, true));
    shattered->update(0.1);
    const _vxQuad3 after = tiledGrid()->tile({1, 1}), original = tiledGrid()->originalTile({1, 1});
    for (float d : {after.bl.x - original.bl.x, after.tr.y - original.tr.y, after.tl.z - original.tl.z}) {
        EXPECT_TRUE(d == -1 || d == 0) << d;
    }
    // The tile is put back by hand, so a later update that shattered again would show as a change.
    tiledGrid()->setTile({1, 1}, original);
    shattered->update(0.6);
    EXPECT_TRUE(sameQuad(tiledGrid()->tile({1, 1}), original)) << "the second update changes nothing";
    node = VXNode::node();
    // A shake range of 0 leaves every tile on its original.
    start(VXShakyTiles3D::actionWithDuration(1, {4, 3}, 0, true))->update(0.5);
    EXPECT_TRUE(sameQuad(tiledGrid()->tile({2, 2}), tiledGrid()->originalTile({2, 2}))) << "range 0: no shake";
}

}  // namespace
