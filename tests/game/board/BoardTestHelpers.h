#pragma once
// Header-only helpers of the board tests that need no launch: boards written as text
// (rows top first, '.' an empty cell, '1' … '9' a colour) as a StarBoard of stars without
// sprites or as a status map, and a delegate that records the board's calls.

// STD
#include <cstdint>
#include <string>
#include <vector>

// Glintor
#include "game/board/BoardLayerDelegate.h"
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

}  // namespace board_test
