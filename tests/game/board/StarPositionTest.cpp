// Board geometry per device and board size, on the real launch (the design size and
// the long-screen flag come from the director and the settings singleton).

// Glintor
#include "game/board/StarPosition.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

class StarPositionTest : public LaunchedGameTest {
protected:
    void SetUp() override {}
};

TEST_F(StarPositionTest, CellsPerDeviceAndBoardSize) {
    struct Case {
        const char* device;
        float bottomShift;  // set by the scenes; answered only on long screens
        int n, offset, minX, minY;
    };
    const Case cases[] = {
        {"phone", 0, 10, 32, 0, 40},        {"phone", 0, 12, 26, 4, 40},
        {"tall-phone", 0, 10, 32, 0, 84},   // a long phone screen without the long-screen flag
        {"long-phone", 34, 10, 32, 0, 118}, {"long-phone", 34, 12, 26, 4, 74},
        {"tablet", 0, 10, 76, 4, 65},       {"tablet", 0, 12, 64, 0, 65}, {"tablet", 0, 15, 50, 9, 65},
    };
    for (const Case& c : cases) {
        launch(c.device);
        ScreenInfo::configBottomShift(c.bottomShift);
        const Ref<StarPosition> board = StarPosition::positionWithBoardSize(c.n);
        SCOPED_TRACE(std::string(c.device) + " n=" + std::to_string(c.n));
        EXPECT_EQ(board->offset(), c.offset);
        EXPECT_EQ(board->minX(), c.minX);
        EXPECT_EQ(board->minY(), c.minY);
        EXPECT_EQ(board->maxX(), c.minX + c.n * c.offset);
        EXPECT_EQ(board->maxY(), c.minY + c.n * c.offset);
        EXPECT_EQ(board->baseX(), c.minX + c.offset / 2);
        EXPECT_EQ(board->baseY(), c.minY + c.offset / 2);
        shutDown();
    }
}

TEST_F(StarPositionTest, PointsMapToCellsWithBoundsInsideAndTheFarEdgeOnAnEmptyColumn) {
    launch("phone");
    const Ref<StarPosition> board = StarPosition::positionWithBoardSize(10);
    EXPECT_EQ(board->getPosition({0, 0}), (CGPoint{16, 56}));
    EXPECT_EQ(board->getPosition({9, 9}), (CGPoint{304, 344}));
    struct Case { CGPoint point; bool inside; int x, y; };
    const Case cases[] = {
        {{0, 40}, true, 0, 0},    {{31.9, 71.9}, true, 0, 0}, {{32, 72}, true, 1, 1},
        {{320, 100}, true, 10, 1},  // on maxX: column 10, which holds no star
        {{320.5, 100}, false, 10, 1}, {{100, 39}, false, 3, 0}, {{100, 361}, false, 3, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board->isInsideBoard(c.point), c.inside) << c.point.x << "," << c.point.y;
        const Location cell = board->findIndex(c.point);
        EXPECT_EQ(cell.x, c.x);
        EXPECT_EQ(cell.y, c.y);
    }
}

}  // namespace
