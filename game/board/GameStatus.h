#pragma once
// The saved state of one game and the home of the rule formulas: board map and
// palette, level, score, best score, Endless time, resume flag; dealing a new
// board; group scores, the level-end bonus and the level target.
//
// Random numbers come from the C library's random(), seeded once at launch; tests
// seed it so every deal replays. Board size, colour count and mode are not
// archived: the owner sets them from the settings after creating or decoding.

// STD
#include <cstdint>

// Glintor
#include "engine/base/VXObject.h"
#include "platform/KeyedArchive.h"

/// A board cell: x counts columns from the left, y rows from the bottom, from 0.
struct Location {
    int32_t x;
    int32_t y;
};

class GameStatus : public VXObject, public platform::KeyedCoding {
    VX_CLASS(GameStatus)

public:
    // Archive keys.
    static constexpr const char* kSavedMapKey = "SavedMap";          ///< data: n·n colour bytes
    static constexpr const char* kColorMapKey = "ColorMap";          ///< data: nine little-endian int32 slots
    static constexpr const char* kTimeKey = "Time";                  ///< real
    static constexpr const char* kCurrentLevelKey = "CurrentLevel";  ///< integer
    static constexpr const char* kCurrentScoreKey = "CurrentScore";  ///< integer
    static constexpr const char* kHighestScoreKey = "HighestScore";  ///< integer
    static constexpr const char* kResumeKey = "Resume";              ///< boolean

    /// Cells of the largest board (15 × 15); smaller boards use the first n·n.
    static constexpr int kMapCapacity = 225;
    static constexpr int kPaletteCapacity = 9;
    /// Endless time of a fresh game, in time-bar units.
    static constexpr float kFullTime = 1800.0f;

    /// Every field zero.
    bool init();
    /// A status restored from coder; false when the archive holds a map or palette
    /// longer than its field (not one this program wrote).
    bool initWithCoder(const platform::KeyedUnarchiver& coder);
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    /// Takes every field of other, the ones not archived too.
    void copyFrom(const GameStatus& other);

    /// level 0, score 0, time 1800; nothing else changes.
    void reset();
    /// New palette (random, or 1 … k when random is NO) and a new map of palette colours.
    void generateBoardMapWithRandomColor(bool random);
    /// The palette entry at slot random() mod k (the Endless refill).
    int getRandomColor() const;
    /// The map byte at index y·n + x; 0 when that index is outside the map.
    int colorOf(Location location) const;
    /// Copies n·n bytes from map into the board map.
    void updataMap(const uint8_t* map);
    /// 5·k² for a removed group of k stars.
    int calculuateScore(int stars) const;
    /// max(0, 2000 − w·r²) for r stars left, w = 5 on 15 × 15, 10 on 12 × 12, else 20.
    int calculateBonus(int remaining) const;
    /// Sets targetScore from level, board size and colour count.
    void calculateTargetScore();

    int32_t targetScore() const { return _targetScore; }
    int32_t level() const { return _level; }
    void setLevel(int32_t level) { _level = level; }
    /// The next level; the level stays at INT32_MAX once there.
    void advanceLevel();
    /// The level as the player reads it, counted from 1 (saturating).
    int32_t shownLevel() const;
    int32_t score() const { return _score; }
    void setScore(int32_t score) { _score = score; }
    /// Adds points (negative: takes them back), kept within 0 … INT32_MAX.
    void addScore(int64_t points);
    int32_t highestScore() const { return _highestScore; }
    void setHighestScore(int32_t score) { _highestScore = score; }
    int32_t boardSize() const { return _boardSize; }
    void setBoardSize(int32_t size) { _boardSize = size; }
    int32_t numberOfColor() const { return _numberOfColor; }
    void setNumberOfColor(int32_t count) { _numberOfColor = count; }
    int32_t mode() const { return _mode; }
    void setMode(int32_t mode) { _mode = mode; }
    bool isResume() const { return _isResume; }
    void setIsResume(bool resume) { _isResume = resume; }
    float time() const { return _time; }
    void setTime(float time) { _time = time; }
    /// Palette slot i (0 … 8).
    int32_t color(int slot) const { return _color[slot]; }
    /// The whole map, kMapCapacity bytes at index y·n + x.
    const uint8_t* starList() const { return _starList; }

protected:
    GameStatus() = default;

private:
    /// n·n for the current board size, bounded by the map's capacity.
    int cellCount() const;
    void generateRandomPalette();
    int32_t paletteEntryAtRandomSlot() const;

    bool _isResume = false;
    float _time = 0.0f;
    int32_t _highestScore = 0;
    int32_t _targetScore = 0;
    int32_t _level = 0;
    int32_t _score = 0;
    int32_t _boardSize = 0;
    int32_t _numberOfColor = 0;
    int32_t _color[kPaletteCapacity] = {};
    uint8_t _starList[kMapCapacity] = {};
    int32_t _mode = 0;
};
