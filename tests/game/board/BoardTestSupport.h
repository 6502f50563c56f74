#pragma once
// Header-only helpers of the board tests: boards written as text (rows top first, '.'
// an empty cell, '1' … '9' a colour) for the rules without GL, and a fixture that runs
// the launch's real director and GL view on the main run loop's manual clock (one
// display-link frame per 1/60 s), with every sound number the board asks for recorded.

// STD
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/MainScreen.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

// Vexel
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/app/AppController.h"
#include "game/board/BoardLayerDelegate.h"
#include "game/board/SoundEffect.h"
#include "game/board/StarBoard.h"

namespace board_test {

/// A board of stars without sprites from rows written top first.
inline StarBoard boardFromText(const std::vector<std::string>& rows) {
    const int32_t n = int32_t(rows.size());
    StarBoard board(n);
    for (int32_t row = 0; row < n; ++row) {
        for (int32_t x = 0; x < n; ++x) {
            const char c = rows[size_t(row)][size_t(x)];
            if (c == '.') continue;
            const Location cell{x, n - 1 - row};
            Ref<StarBlock> star = StarBlock::starAt(cell, nullptr, nullptr);
            star->updateColor(c - '0');
            board.setStar(cell, star.get());
        }
    }
    return board;
}

/// The board as rows written top first.
inline std::vector<std::string> textOf(const StarBoard& board) {
    const int32_t n = board.boardSize();
    std::vector<std::string> rows(size_t(n), std::string(size_t(n), '.'));
    board.forEachStar([&](StarBlock* star) {
        const Location cell = star->position();
        rows[size_t(n - 1 - cell.y)][size_t(cell.x)] = char('0' + star->color());
    });
    return rows;
}

/// A status map (index y·n + x) from rows written top first.
inline std::vector<uint8_t> mapFromText(const std::vector<std::string>& rows) {
    const size_t n = rows.size();
    std::vector<uint8_t> map(n * n, 0);
    for (size_t row = 0; row < n; ++row)
        for (size_t x = 0; x < n; ++x)
            if (rows[row][x] != '.') map[(n - 1 - row) * n + x] = uint8_t(rows[row][x] - '0');
    return map;
}

/// Records the delegate calls by name, in order.
class RecordingDelegate : public BoardLayerDelegate {
public:
    void beginGameOver() override { calls.push_back("beginGameOver"); }
    void gameCompleted() override { calls.push_back("gameCompleted"); }
    void gameOver() override { calls.push_back("gameOver"); }
    void nextLevel() override { calls.push_back("nextLevel"); }
    std::vector<std::string> calls;
};

/// The launched director on a manual clock, a plain running scene to hold a board, a
/// phone screen, the random generator seeded with 7 and the sounds recorded.
class BoardFrameTest : public ::testing::Test {
protected:
    static constexpr double kStart = 100;
    static constexpr double kFrame = 1.0 / 60;
    /// Frames from createGame until the stage machine ticks: deal after 1.0 s, start 1.0 s
    /// later, and a timer's first tick only starts its clock.
    static constexpr int kFramesToStart = int(2.0 / kFrame) + 3;

    void SetUp() override {
        platform::MainScreen::setProfile(*platform::DeviceProfile::named("phone"));
        platform::UserDefaults::setDirectory(::testing::TempDir());
        platform::RunLoop::main().useManualClock(kStart);
        now = kStart;
        app = AppController::controllerWithHost(nullptr);
        app->setTitleSceneFactory([] { return VXScene::node(); });
        ASSERT_TRUE(app->didFinishLaunching()) << "no OpenGL ES context (is SDL_VIDEODRIVER=offscreen set?)";
        scene = app->director()->runningScene();
        SoundEffect::sharedSoundEffect()->setPlayObserver([this](int n) { sounds.push_back(n); });
        srandom(7);
    }
    void TearDown() override {
        SoundEffect::purgeSharedSoundEffect();
        VXDirector::purgeSharedDirector();
    }

    /// One display-link frame (and the delayed calls due by then).
    void frame() {
        now += kFrame;
        platform::RunLoop::main().advanceTo(now);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    /// Frames until done() holds; answers how many, or -1 after limit.
    template <class Done>
    int framesUntil(Done done, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (done()) return n;
        }
        return -1;
    }
    /// How many of the recorded sounds are number n.
    int soundCount(int n) const { return int(std::count(sounds.begin(), sounds.end(), n)); }

    double now = kStart;
    Ref<AppController> app;
    VXScene* scene = nullptr;
    RecordingDelegate delegate;
    std::vector<int> sounds;
};

}  // namespace board_test
