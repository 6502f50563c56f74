// What every grid shares: the texture of the window, refused sizes, the abstract base,
// reuse, switching off, and a capture drawn back through an undeformed mesh.

// STD
#include <functional>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/base/VXException.h"
#include "engine/runtime/VXLayerColor.h"
#include "engine/runtime/VXScene.h"
#include "engine/base/vxMatrixStack.h"
#include "tests/engine/effects/GridTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using VXGridBaseTest = DirectorViewTest;

// A grid made without its own texture renders the whole window. 512 × 512 covers the 320 × 480
// window. The steps divide the window in points: 320 / 15 ≈ 21.33 across and 480 / 10 = 48 up. A
// fresh grid is inactive and has a reuse count of 0.
TEST_F(VXGridBaseTest, MakesAnRGBATextureOfTheWindow) {
    VXGrid3D* grid = VXGrid3D::gridWithSize({15, 10});
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->active());
    EXPECT_EQ(grid->reuseGrid(), 0);
    EXPECT_EQ(grid->texture()->pixelFormat(), kVXTexture2DPixelFormat_RGBA8888);
    EXPECT_EQ(grid->texture()->pixelsWide(), 512u);
    EXPECT_EQ(grid->texture()->pixelsHigh(), 512u);
    EXPECT_EQ(grid->step().x, 320.0 / 15);
    EXPECT_EQ(grid->step().y, 480.0 / 10);
    const std::string description = grid->description();
    // rfind at position 0 checks that the description starts with the class name. The address
    // after 0x changes from run to run, so only that prefix and the dimensions part are matched.
    EXPECT_EQ(description.rfind("<VXGrid3D = 0x", 0), 0u) << description;
    EXPECT_NE(description.find("| Dimensions = 15x10>"), std::string::npos) << description;
}

// TearDown and setUpDirector(2) rebuild the director at a scale of 2. The same 320 × 480 points
// are then 640 × 960 pixels, so the texture grows to 1024. The steps stay in points: 320 / 10 = 32
// and 480 / 10 = 48.
TEST_F(VXGridBaseTest, OnARetinaWindowTheTextureHasItsPixelsAndStepsArePoints) {
    TearDown();
    setUpDirector(2);
    VXTiledGrid3D* grid = VXTiledGrid3D::gridWithSize({10, 10});
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->texture()->pixelsWide(), 1024u);
    EXPECT_EQ(grid->texture()->pixelsHigh(), 1024u);
    EXPECT_EQ(grid->step().x, 32);
    EXPECT_EQ(grid->step().y, 48);
}

// One size to try: make builds the grid on the texture it is given, and made says whether a grid
// should come back.
struct RefusedCase {
    const char* name;
    std::function<VXGridBase*(VXTexture2D*)> make;
    bool made;
};

using case_name::PrintTo;

class Refused : public ::testing::WithParamInterface<RefusedCase>, public DirectorViewTest {};

TEST_P(Refused, SizesOutsideWhatSixteenBitIndicesNumberAreRefused) {
    const RefusedCase& c = GetParam();
    // A refused size must return null and write to stderr, and an accepted one must return a grid
    // and log nothing, so the captured log is checked both ways.
    testing::internal::CaptureStderr();
    VXGridBase* grid = c.make(blankTexture(64, 64, {64, 64}));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(grid != nullptr, c.made);
    EXPECT_EQ(log.empty(), c.made) << log;
}

// Binds the grid class and the size into a maker that takes its texture from the test at call
// time.
template <class G>
std::function<VXGridBase*(VXTexture2D*)> sized(double w, double h) {
    return [=](VXTexture2D* texture) -> VXGridBase* { return G::gridWithSize({w, h}, texture, false); };
}

// Counts are checked against the 65536 vertices that 16-bit indices can number. 255 × 255 tiles
// give 256 × 256 = 65536 vertices, while 256 × 255 give 257 × 256 = 65792 and 65535 × 1 give 65536
// × 2. A tiled grid has four vertices a tile, so 128 × 128 gives 65536 and 129 × 128 gives 66048.
const RefusedCase kRefused[] = {
    {"Grid3DLargest", sized<VXGrid3D>(255, 255), true},  // 256 × 256 vertices
    {"Grid3DOneTooMany", sized<VXGrid3D>(256, 255), false},
    {"Grid3DThinAndLong", sized<VXGrid3D>(65535, 1), false},
    {"TiledLargest", sized<VXTiledGrid3D>(128, 128), true},  // 4 × 16384 vertices
    {"TiledOneTooMany", sized<VXTiledGrid3D>(129, 128), false},
    {"NoTiles", sized<VXGrid3D>(0, 5), false},
    {"PartOfATile", sized<VXTiledGrid3D>(2.5, 3), false},
    {"Negative", sized<VXGrid3D>(-2, 3), false},
    {"NotANumber", sized<VXTiledGrid3D>(NAN, 3), false},
    {"Huge", sized<VXGrid3D>(1e300, 1e300), false},
};

// The case's name becomes the test's suffix, so names must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Sizes, Refused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VXGridBaseTest, TheBaseIsAbstract) {
    VXTexture2D* texture = blankTexture(64, 64, {64, 64});
    try {
        // Initialising the base class itself must throw; reaching the next line means no exception
        // came.
        vxNew<VXGridBase>([&](VXGridBase& g) { return g.initWithSize({2, 2}, texture, false); });
        ADD_FAILURE() << "no exception";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "GridBase");
        EXPECT_EQ(e.reason(), "Abstract class needs implementation");
    }
}

// On a 2 × 2 grid over a 64 × 64 content size the step is 32, so vertex (1, 1) starts at (32, 32,
// 0).
TEST_F(VXGridBaseTest, ReuseTakesOverTheCurrentVerticesWhileCountsRemain) {
    VXGrid3D* grid = VXGrid3D::gridWithSize({2, 2}, blankTexture(64, 64, {64, 64}), false);
    ASSERT_NE(grid, nullptr);
    grid->setVertex({1, 1}, {1, 2, 3});
    // With a reuse count of 0, reuse leaves the originals as they were, so the setVertex above has
    // not reached them.
    grid->reuse();
    EXPECT_EQ(grid->originalVertex({1, 1}).x, 32);  // count 0: nothing

    grid->setReuseGrid(2);
    // With a count of 2, reuse copies the current vertices into the originals and uses up one
    // count, so the moved z of 3 is now the original.
    grid->reuse();
    EXPECT_EQ(grid->reuseGrid(), 1);
    EXPECT_EQ(grid->originalVertex({1, 1}).z, 3);
}

TEST_F(VXGridBaseTest, SwitchingOffRestoresTheDirectorsProjectionAtOnce) {
    vxMat4 before, after;
    // The projection before any grid is touched, compared element by element once the grid is
    // switched off.
    getMatrix(VX_PROJECTION, &before);
    VXGrid3D* grid = VXGrid3D::gridWithSize({2, 2});
    ASSERT_NE(grid, nullptr);
    grid->setActive(true);
    // set2DProjection replaces the projection while the grid is active. setActive(false) alone
    // must put the director's projection back, with no frame in between.
    grid->set2DProjection();
    grid->setActive(false);
    getMatrix(VX_PROJECTION, &after);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(after.mat[i], before.mat[i]) << i;
}

// The capture drawn back through an undeformed mesh looks as the node drawn directly, and
// the window around the node keeps its colour (the capture's clear parts are transparent).
TEST_F(VXGridBaseTest, AnUndeformedGridDrawsAsTheNodeDirectly) {
    VXLayerColor* layer = VXLayerColor::layerWithColor({255, 0, 0, 255}, 100, 50);
    layer->setPosition({20, 30});
    VXGrid3D* grid = VXGrid3D::gridWithSize({4, 4});
    ASSERT_NE(grid, nullptr);
    struct Spot { int x, y; };
    // (25, 35) and (115, 75) lie inside the red layer, which spans 20 … 120 by 30 … 80. The others
    // lie outside it, with (125, 40) just past its right edge.
    const Spot spots[] = {{25, 35}, {115, 75}, {10, 10}, {200, 300}, {125, 40}};

    std::vector<_vxColor4B> direct, through;
    for (bool viaGrid : {false, true}) {
        // Reset on each pass, since the grid pass changes the projection.
        director->setProjection(kVXDirectorProjection2D);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (viaGrid) {
            grid->setActive(true);
            // beforeDraw and afterDraw bracket the visit: the layer is captured into the grid's
            // texture, and afterDraw draws that texture back through the mesh.
            grid->beforeDraw();
        }
        layer->visit();
        if (viaGrid) grid->afterDraw(layer);
        for (const Spot& s : spots) (viaGrid ? through : direct).push_back(readPixel(s.x, s.y));
    }
    for (size_t i = 0; i < std::size(spots); ++i) {
        EXPECT_EQ(through[i], direct[i]) << spots[i].x << ", " << spots[i].y;
    }
    // The direct picture is also checked against known colours: red inside the layer and the blue
    // clear colour outside. Matching pictures that were both wrong would therefore not pass.
    EXPECT_EQ(direct[0], (_vxColor4B{255, 0, 0, 255}));
    EXPECT_EQ(direct[2], (_vxColor4B{0, 0, 255, 255}));
}

// Through the node's visit: the scene's frame with the grid on the layer looks the same
// until the mesh moves, and then the picture moves with it.
TEST_F(VXGridBaseTest, ANodeDrawsThroughItsActiveGrid) {
    VXScene* scene = VXScene::node();
    VXLayerColor* layer = VXLayerColor::layerWithColor({255, 0, 0, 255}, 100, 50);
    layer->setPosition({20, 30});
    scene->addChild(layer);
    // runWithScene and frame() draw a full frame, and the red and background pixels read here are
    // the references for the grid's frames.
    director->runWithScene(scene);
    frame();
    const _vxColor4B red = screenPixel(25, 35), background = screenPixel(150, 35);
    ASSERT_NE(red, background);

    VXGrid3D* grid = VXGrid3D::gridWithSize({4, 4});
    ASSERT_NE(grid, nullptr);
    // Attached to the layer and active, the grid takes part in the layer's own visit. While
    // undeformed, it must leave the frame as it was without the grid.
    layer->setGrid(grid);
    grid->setActive(true);
    frame();
    EXPECT_EQ(screenPixel(25, 35), red);
    EXPECT_EQ(screenPixel(150, 35), background);

    // Every vertex 100 points to the right: the red block now covers x = 120 … 220.
    for (int x = 0; x <= 4; ++x) {
        for (int y = 0; y <= 4; ++y) {
            _vxVertex3F v = grid->originalVertex({double(x), double(y)});
            v.x += 100;
            grid->setVertex({double(x), double(y)}, v);
        }
    }
    frame();
    EXPECT_EQ(screenPixel(150, 35), red);
    EXPECT_EQ(screenPixel(25, 35), background);

    // Switched off, the grid is bypassed even though its vertices stay moved, so the block is back
    // at x = 20 … 120.
    grid->setActive(false);
    frame();
    EXPECT_EQ(screenPixel(25, 35), red);
}

}  // namespace
