#include "game/board/GameStatus.h"

// STD
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace {

constexpr int kColorCount = 9;  // colour numbers 1 … 9
constexpr int kDefaultColorCount = 5;
constexpr int kDealSide = 15;   // the deal always draws for a 15 × 15 map

// Level targets by board size (columns: n = 10 and others, 12, 15).
struct TargetColumn {
    int32_t rows[4];  // levels 0 … 3
    int32_t step;     // added per level above 3, on top of row 2
};
constexpr TargetColumn kTargets[] = {
    {{1000, 3000, 6000, 9500}, 3500},
    {{1500, 4000, 8000, 13000}, 5000},
    {{2500, 8000, 13500, 21000}, 8500},
};

int32_t saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool GameStatus::init() { return true; }

void GameStatus::copyFrom(const GameStatus& other) {
    _isResume = other._isResume;
    _time = other._time;
    _highestScore = other._highestScore;
    _targetScore = other._targetScore;
    _level = other._level;
    _score = other._score;
    _boardSize = other._boardSize;
    _numberOfColor = other._numberOfColor;
    std::copy(std::begin(other._color), std::end(other._color), _color);
    std::copy(std::begin(other._starList), std::end(other._starList), _starList);
    _mode = other._mode;
}

void GameStatus::reset() {
    _level = 0;
    _score = 0;
    _time = kFullTime;
}

int GameStatus::cellCount() const {
    if (_boardSize <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(int64_t{_boardSize} * _boardSize, kMapCapacity));
}

int32_t GameStatus::paletteEntryAtRandomSlot() const { return _color[random() % _numberOfColor]; }

void GameStatus::generateRandomPalette() {
    int i = 0;
    while (i < _numberOfColor) {
        // With nine slots holding all nine colours no candidate can ever be accepted;
        // forget the old colours not yet overwritten so the deal finishes.
        if (_numberOfColor == kColorCount) {
            bool seen[kColorCount + 1] = {};
            for (int slot = 0; slot < kColorCount; ++slot)
                if (_color[slot] >= 1 && _color[slot] <= kColorCount) seen[_color[slot]] = true;
            if (std::all_of(seen + 1, seen + kColorCount + 1, [](bool s) { return s; }))
                std::fill(_color + i, _color + kColorCount, 0);
        }
        int32_t candidate = static_cast<int32_t>(random() % kColorCount) + 1;
        if (std::find(_color, _color + _numberOfColor, candidate) == _color + _numberOfColor) _color[i++] = candidate;
    }
}

void GameStatus::generateBoardMapWithRandomColor(bool random) {
    if (_numberOfColor < 4 || _numberOfColor > kColorCount) _numberOfColor = kDefaultColorCount;
    if (random) {
        generateRandomPalette();
    } else {
        for (int i = 0; i < _numberOfColor; ++i) _color[i] = i + 1;
    }
    // Always 225 draws, column-major over a 15 × 15 grid: the same seed deals the same
    // board whatever the size. On smaller boards some cells are written twice.
    for (int i = 0; i < kDealSide; ++i) {
        for (int j = 0; j < kDealSide; ++j) {
            int32_t color = paletteEntryAtRandomSlot();
            int64_t index = int64_t{_boardSize} * j + i;
            // A board size above 15 would write past the map; such cells are dropped.
            if (index >= 0 && index < kMapCapacity) _starList[index] = static_cast<uint8_t>(color);
        }
    }
}

int GameStatus::getRandomColor() const {
    // Only a deal normalises the colour count; before one there is no palette to draw from.
    if (_numberOfColor < 1 || _numberOfColor > kColorCount) return 0;
    return paletteEntryAtRandomSlot();
}

int GameStatus::colorOf(Location location) const {
    int64_t index = int64_t{location.y} * _boardSize + location.x;
    return index >= 0 && index < kMapCapacity ? _starList[index] : 0;
}

void GameStatus::updataMap(const uint8_t* map) {
    if (map) std::copy(map, map + cellCount(), _starList);
}

void GameStatus::advanceLevel() { _level = shownLevel(); }

int32_t GameStatus::shownLevel() const { return saturated(int64_t{_level} + 1); }

void GameStatus::addScore(int64_t points) { _score = std::max(saturated(int64_t{_score} + points), 0); }

int GameStatus::calculuateScore(int stars) const { return saturated(5 * int64_t{stars} * stars); }

int GameStatus::calculateBonus(int remaining) const {
    int64_t weight = _boardSize == 15 ? 5 : _boardSize == 12 ? 10 : 20;
    return static_cast<int>(std::max<int64_t>(0, 2000 - weight * remaining * remaining));
}

void GameStatus::calculateTargetScore() {
    const TargetColumn& column = kTargets[_boardSize == 15 ? 2 : _boardSize == 12 ? 1 : 0];
    int64_t level = std::max<int32_t>(_level, 0);
    int64_t target = level <= 3 ? column.rows[level] : column.rows[2] + int64_t{column.step} * (level - 3);
    if (_numberOfColor == 4) target += 1000 * (level + 1);
    _targetScore = saturated(target);
}

void GameStatus::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeBytes(_starList, static_cast<size_t>(cellCount()), kSavedMapKey);
    // Little-endian 32-bit integers, whatever the host's byte order.
    uint8_t palette[kPaletteCapacity * 4];
    for (int i = 0; i < kPaletteCapacity * 4; ++i)
        palette[i] = static_cast<uint8_t>(static_cast<uint32_t>(_color[i / 4]) >> (8 * (i % 4)));
    coder.encodeBytes(palette, sizeof palette, kColorMapKey);
    coder.encodeFloat(_time, kTimeKey);
    coder.encodeInt(_level, kCurrentLevelKey);
    coder.encodeInt(_score, kCurrentScoreKey);
    coder.encodeInt(_highestScore, kHighestScoreKey);
    coder.encodeBool(_isResume, kResumeKey);
}

bool GameStatus::initWithCoder(const platform::KeyedUnarchiver& coder) {
    if (!init()) return false;
    std::span<const uint8_t> map = coder.decodeBytesForKey(kSavedMapKey);
    std::span<const uint8_t> palette = coder.decodeBytesForKey(kColorMapKey);
    // Longer than the field: not a map or palette this program wrote.
    if (map.size() > sizeof _starList || palette.size() > sizeof _color) return false;
    std::copy(map.begin(), map.end(), _starList);
    uint32_t colors[kPaletteCapacity] = {};
    for (size_t i = 0; i < palette.size(); ++i) colors[i / 4] |= uint32_t{palette[i]} << (8 * (i % 4));
    std::copy(colors, colors + kPaletteCapacity, _color);

    // A time that is not a number or outside 0 … 1800 would keep an Endless game from ending.
    float time = coder.decodeFloatForKey(kTimeKey);
    _time = std::isnan(time) ? kFullTime : std::clamp(time, 0.0f, kFullTime);
    _level = std::max(coder.decodeIntForKey(kCurrentLevelKey), 0);
    _score = std::max(coder.decodeIntForKey(kCurrentScoreKey), 0);
    _highestScore = std::max(coder.decodeIntForKey(kHighestScoreKey), 0);
    _isResume = coder.decodeBoolForKey(kResumeKey);
    return true;
}
