#pragma once
// What the end-to-end tests of the scenes share: the phone board's cells, the frames at
// which a script can tap the title scene's menus and the game, and the Classic rules
// replayed on a plain star board to predict what a scripted move leaves.

// STD
#include <cstdint>
#include <vector>

// Glintor
#include "game/board/StarBoard.h"
#include "tests/e2e/GlintorSession.h"

constexpr int kSize = 10;
/// The phone board: 32-point cells from (0, 40).
constexpr double kCell = 32, kBoardBottom = 40;

// Frames of the script (60 a second at most). The game scene is built with the tap on a
// mode, deals 1.5 s later and takes taps 1.0 s after that; its option button has flown
// in 5 s after it was built.
constexpr uint64_t kStartTap = 20, kModeTap = 40, kFirstMove = 240, kOptionTap = 400, kPanelTap = 430;

inline std::vector<uint8_t> mapOf(const GameStatus& status) {
    return {status.starList(), status.starList() + kSize * kSize};
}

/// A star board of the map's colours (stars without sprites).
inline StarBoard boardOf(const std::vector<uint8_t>& map) {
    StarBoard board(kSize);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            if (!map[size_t(y * kSize + x)]) continue;
            Ref<StarBlock> star = StarBlock::starAt({x, y}, nullptr, nullptr);
            star->updateColor(map[size_t(y * kSize + x)]);
            board.setStar({x, y}, star.get());
        }
    return board;
}

/// The first cell (row by row from the bottom) whose group has two or more stars.
inline Location firstGroupCell(const std::vector<uint8_t>& map, size_t& groupSize) {
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            StarBoard board = boardOf(map);
            StarList group;
            board.selectGroupFrom(board.starAt({x, y}), group);
            if (group.size() >= 2) {
                groupSize = group.size();
                return {x, y};
            }
        }
    return {-1, -1};
}

/// The map after the group at cell is removed, the stars fall and the columns close.
inline std::vector<uint8_t> mapAfterRemoving(const std::vector<uint8_t>& map, Location cell) {
    StarBoard board = boardOf(map);
    StarList group;
    board.selectGroupFrom(board.starAt(cell), group);
    for (const Ref<StarBlock>& star : group) board.removeStar(star->position());
    StarList moving;
    board.parpareDropToEmptySpace(moving);
    board.parpareMoveToLeftEmptySpace(moving);
    std::vector<uint8_t> after(kSize * kSize);
    board.fillMap(after.data());
    return after;
}

inline CGPoint cellCentre(Location cell) { return {kCell * cell.x + kCell / 2, kBoardBottom + kCell * cell.y + kCell / 2}; }

/// Where the option button comes to rest.
inline CGPoint optionButtonOf(const GlintorSession& session) {
    const CGPoint c = session.center();
    return session.isTablet() ? CGPoint{c.x - 320, c.y + 370} : CGPoint{c.x - 127, c.y + 155};
}

/// Title → Start → the mode's button.
inline void enterMode(GlintorSession& session, int mode, uint64_t startFrame = kStartTap) {
    const CGPoint c = session.center();
    session.tap(startFrame, c);
    session.tap(startFrame + (kModeTap - kStartTap), {c.x, c.y - session.menuRowGap() * mode});
}
