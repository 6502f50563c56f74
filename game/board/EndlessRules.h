#pragma once
// The rules of Endless mode that need no screen: the time bar's drain and gain, the
// level's rise with the score counter, the refill order and the game-over texts and
// sounds. EndlessBoardLayer runs exactly these; the rule tests call them on a
// StarBoard of stars without sprites.
//
// Time is counted in bar units: a full bar is GameStatus::kFullTime (1800), and a
// frame drains 1 + 0.1·level of them, so a full bar lasts 30 s at level 0 and 60 fps.

// STD
#include <cstdint>

// Glintor
#include "game/board/GameStatus.h"
#include "game/board/StarBoard.h"

namespace EndlessRules {

/// Below this many bar units the bar flashes and ticks once a second.
inline constexpr float kAlertThreshold = 300.0f;
/// Frames the game-over text shows before the first star is blown away.
inline constexpr int32_t kGameOverDelayFrames = 10;

/// Bar units one frame drains at level (from 0): 1 + 0.1·level.
double drainPerFrame(int32_t level);
/// The bar's value after one frame at level, formed in double and stored as a float;
/// never below 0.
float drained(float value, int32_t level);
/// Bar units the i-th star of a removal (from 1) adds: its flying points, 10·i − 5.
inline int32_t timeOfStar(int32_t i) { return StarBoard::pointsOfStar(i); }
/// Whether the climbing counter has passed the level's threshold: 1000·level + 1000 < counter.
bool levelRises(int32_t level, int32_t counter);
/// A bar value made safe: NaN becomes max (a full bar, as a damaged save decodes),
/// anything else is clamped into [min, max], so no value keeps a game from ending.
float clampedTime(float value, float min, float max);

/// Seconds a refilled star of row y takes to fall in: y·0.02.
float refillFallingTime(int32_t row);
/// The cells the refill fills, in refill order: columns from the right, each from the top
/// row down to (not including) its topmost star. visit(Location) may fill the cell.
template <class Visit>
void forEachRefillCell(const StarBoard& board, Visit visit) {
    const int32_t n = board.boardSize();
    for (int32_t x = n - 1; x >= 0; --x) {
        for (int32_t y = n - 1; y >= 0; --y) {
            if (board.starAt({x, y})) break;
            visit(Location{x, y});
        }
    }
}

/// The text shown at game over: "Time up" when time is 0, else "No More Move".
const char* gameOverText(float time);
/// Sound number of a star blown away at game over: 1 + trunc(r·7), 1 … 7 for r in [0, 1).
int32_t clearingSound(float r);

}  // namespace EndlessRules
