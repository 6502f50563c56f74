#pragma once
// A game saved to resume, as the game scene finds it when its mode is entered: a 10 × 10
// board in the fixed palette (colours 1 … 5), with its score, level and best score.

// STD
#include <cstdint>
#include <vector>

// Glintor
#include "game/board/GameControl.h"
#include "game/board/GameStatus.h"
#include "game/services/GameSaveFile.h"

constexpr int kSide = 10;
constexpr int kClassic = 0, kEndless = 1;

/// A board's colours, row by row from the bottom.
using Map = std::vector<uint8_t>;

/// Every row 1122334455: four groups of twenty, moves left after any one goes.
inline Map stripes() {
    Map map(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) map[size_t(y * kSide + x)] = uint8_t(1 + x / 2);
    return map;
}

/// Chooses mode in the settings and writes the save file of its slot; false when it cannot be written.
inline bool saveResumableGame(int mode, const Map& map, int32_t score, int32_t level, int32_t best = 0) {
    GameControl::sharedGameControl()->setMode(mode);
    Ref<GameStatus> status = vxNew<GameStatus>();
    status->setBoardSize(kSide);
    status->setNumberOfColor(5);
    status->reset();
    status->generateBoardMapWithRandomColor(false);
    status->updataMap(map.data());
    status->setScore(score);
    status->setLevel(level);
    status->setHighestScore(best);
    status->setIsResume(true);
    return GameSaveFile::saveFile(*status, GameSaveFile::kBaseName);
}
