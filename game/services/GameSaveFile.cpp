/*
 * Saves one GameStatus as a keyed property list per mode, board size and colour count, and reads
 * it back checked. loadFile reads the file within kMaxFileSize and finds the archived GameStatus
 * under the base name. problemWith then rejects anything malformed, initWithCoder decodes it, and
 * boundCounts clamps the counts. A file refused at any of these steps is set aside and a new game
 * starts, while small repairs go to a MendedFileLine. save reuses the object's own archiver and
 * byte buffer, and the file is written atomically.
 */
#include "game/services/GameSaveFile.h"

// STD
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

// Platform
#include "platform/AtomicFile.h"
#include "platform/Documents.h"
#include "platform/FileContents.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/MendedFileLine.h"
#include "platform/RefusedFile.h"
#include "platform/StoredDictionary.h"

// Glintor
#include "game/board/GameControl.h"
#include "game/board/GameStatus.h"

namespace {

using Kind = platform::PropertyList::Kind;

// Boards are accepted from side 1 to this bound, so the map length checked in problemWith is at
// most 225 bytes.
constexpr int kLargestSide = 15;  // n·n must fit GameStatus's map
// Each cell and palette entry must lie between 0 and this value.
constexpr int kMaxColour = 9;
// Each palette entry takes four bytes.
constexpr size_t kPaletteBytes = GameStatus::kPaletteCapacity * 4;

std::string checkKind(const platform::KeyedUnarchiver& fields, const char* key, Kind kind) {
    // Answers an empty string when the value has the expected kind, else a message that names the
    // key.
    return fields.decodeValueForKey(key).kind() == kind ? std::string() : std::string(key) + " missing or of the wrong kind";
}

/// The saved counts, each with its setter and the bound that keeps the game's arithmetic
/// far from overflow.
struct Count {
    const char* key;
    int32_t limit;
    // A pointer to a member function, so one loop can set any of the three counts.
    void (GameStatus::*set)(int32_t);
};
constexpr Count kCounts[] = {
    {GameStatus::kCurrentLevelKey, GameSaveFile::kMaxLevel, &GameStatus::setLevel},
    {GameStatus::kCurrentScoreKey, GameSaveFile::kMaxScore, &GameStatus::setScore},
    {GameStatus::kHighestScoreKey, GameSaveFile::kMaxScore, &GameStatus::setHighestScore},
};

/// Sets each count of status from fields bounded to 0 … its limit; answers the keys that were out of range.
std::string boundCounts(const platform::KeyedUnarchiver& fields, GameStatus& status) {
    std::string bounded;
    for (const Count& count : kCounts) {
        const int64_t saved = fields.decodeValueForKey(count.key).asInteger();
        // For example, a saved score of -3 becomes 0, and a level above kMaxLevel becomes
        // kMaxLevel; both keys are then listed.
        const int64_t value = std::clamp<int64_t>(saved, 0, count.limit);
        // The keys are joined with ", " into one line for the log.
        if (value != saved) bounded += (bounded.empty() ? "" : ", ") + std::string(count.key);
        (status.*count.set)(int32_t(value));
    }
    return bounded;
}

}  // namespace

SaveSlot SaveSlot::current() {
    const GameControl* control = GameControl::sharedGameControl();
    // Reads the slot of the game being played from GameControl.
    return {control->mode(), control->boardSize(), control->numberOfColor()};
}

std::string GameSaveFile::filename(const std::string& baseName, const SaveSlot& slot) {
    char numbers[48];
    // Three ints with their dashes take at most 36 characters, which fits the buffer; base "save"
    // with slot {0, 10, 6} gives "save-0-10-6".
    std::snprintf(numbers, sizeof numbers, "-%d-%d-%d", slot.mode, slot.boardSize, slot.numberOfColor);
    return baseName + numbers;
}

std::string GameSaveFile::dataFilePath(const std::string& baseName, const SaveSlot& slot) {
    return platform::documentsDirectory() + "/" + filename(baseName, slot);
}

GameSaveFile::GameSaveFile(const std::string& baseName, const SaveSlot& slot)
    : _baseName(baseName), _path(dataFilePath(baseName, slot) + ".plist") {}

bool GameSaveFile::save(const GameStatus& status) {
    // Restarting clears what the previous save encoded, so each file holds one archived status.
    _archiver.restart();
    _archiver.encodeObject(&status, _baseName);
    if (!_archiver.encodedData(_bytes)) return false;  // logged by the property list
    // writeFileAtomically logs a failure and leaves the previous file in place.
    return platform::writeFileAtomically(_path, _bytes.data(), _bytes.size());
}

bool GameSaveFile::saveFile(const GameStatus& status, const std::string& baseName, const SaveSlot& slot) {
    return GameSaveFile(baseName, slot).save(status);
}

Ref<GameStatus> GameSaveFile::loadFile(const std::string& baseName, const SaveSlot& slot) {
    const std::string path = dataFilePath(baseName, slot) + ".plist";
    // A missing file is a plain new game: nothing is logged and nothing is set aside.
    if (platform::nothingToReadAt(path)) return nullptr;
    platform::PropertyList::ReadReport report;
    std::optional<platform::KeyedUnarchiver> top;
    // A file too large or unreadable leaves top empty and the reason in report.refusal.
    if (const auto data = platform::contentsOfFile(path, kMaxFileSize, report.refusal))
        top = platform::KeyedUnarchiver::forReadingWithData(*data, path, report);
    // The new game's first save would replace a refused file: it is kept aside first.
    if (!top) {
        logLine("GameSaveFile: cannot read '%s' (%s); %sa new game starts", path.c_str(), report.refusal.c_str(),
                platform::keepRefusedFile(path).c_str());
        return nullptr;
    }
    const std::optional<platform::KeyedUnarchiver> fields = top->decoderForObject(baseName, "GameStatus");
    // The board side comes from the slot, not from the file, so a file is checked against the
    // board the player chose.
    const std::string problem = fields ? problemWith(*fields, slot.boardSize) : "no saved game under " + baseName;
    if (!problem.empty()) {
        logLine("GameSaveFile: '%s' is not a saved game (%s); %sa new game starts", path.c_str(), problem.c_str(),
                platform::keepRefusedFile(path).c_str());
        return nullptr;
    }
    // vxNew answers null when initWithCoder refuses, which is handled below.
    Ref<GameStatus> status = vxNew<GameStatus>([&](GameStatus& s) { return s.initWithCoder(*fields); });
    if (!status) {
        logLine("GameSaveFile: '%s' could not be decoded; %sa new game starts", path.c_str(),
                platform::keepRefusedFile(path).c_str());
        return nullptr;
    }
    // Made only now: a save refused above costs its refusal alone.
    platform::MendedFileLine line("GameSaveFile", path);
    // Repeated keys did not stop the load; they are only noted.
    line.add(report.repeatedKeys);
    // A count out of range spoils nothing else: it is bounded and the game resumes.
    const std::string bounded = boundCounts(*fields, *status);
    if (!bounded.empty()) line.add(bounded + " out of range, bounded");
    // The slot's values overwrite whatever was decoded, so the status always matches the file name
    // it came from.
    status->setMode(slot.mode);
    status->setBoardSize(slot.boardSize);
    status->setNumberOfColor(slot.numberOfColor);
    return status;
}

std::string GameSaveFile::problemWith(const platform::KeyedUnarchiver& fields, int32_t boardSize) {
    // The side is checked first, before any field is read.
    if (boardSize < 1 || boardSize > kLargestSide) return "no board of side " + std::to_string(boardSize);

    std::string problem = checkKind(fields, GameStatus::kSavedMapKey, Kind::Data);
    if (!problem.empty()) return problem;
    const std::span<const uint8_t> map = fields.decodeBytesForKey(GameStatus::kSavedMapKey);
    // For example, a side of 10 needs exactly 100 map bytes.
    if (map.size() != size_t(boardSize) * size_t(boardSize)) return "SavedMap of the wrong length";
    for (uint8_t colour : map)
        if (colour > kMaxColour) return "SavedMap holds no colour " + std::to_string(colour);

    problem = checkKind(fields, GameStatus::kColorMapKey, Kind::Data);
    if (!problem.empty()) return problem;
    const std::span<const uint8_t> palette = fields.decodeBytesForKey(GameStatus::kColorMapKey);
    if (palette.size() != kPaletteBytes) return "ColorMap of the wrong length";
    for (size_t slot = 0; slot < kPaletteBytes; slot += 4) {
        // Each entry is read as a little-endian uint32, so the bytes 05 00 00 00 give 5 and any
        // nonzero high byte makes it too large.
        const uint32_t colour = uint32_t(palette[slot]) | uint32_t(palette[slot + 1]) << 8 |
                                uint32_t(palette[slot + 2]) << 16 | uint32_t(palette[slot + 3]) << 24;
        if (colour > kMaxColour) return "ColorMap holds no colour " + std::to_string(colour);
    }

    problem = checkKind(fields, GameStatus::kTimeKey, Kind::Real);
    if (!problem.empty()) return problem;
    const double time = fields.decodeValueForKey(GameStatus::kTimeKey).asReal();
    // NaN and infinity are refused as well as values outside 0 … kFullTime.
    if (!std::isfinite(time) || time < 0 || time > GameStatus::kFullTime) return "Time out of range";

    // Only the kind of each count is checked here; an out-of-range value is clamped later instead
    // of refused.
    for (const Count& count : kCounts) {
        problem = checkKind(fields, count.key, Kind::Integer);
        if (!problem.empty()) return problem;
    }
    // An empty answer from this last check means the file passes.
    return checkKind(fields, GameStatus::kResumeKey, Kind::Boolean);
}
