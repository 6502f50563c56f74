#pragma once
// The game in progress on disk: one file per mode, board size and colour count,
// "SavedGame-<mode>-<size>-<colours>.plist" directly in the documents directory
// (platform/Documents: --data-dir, else the XDG data directory). The file is a keyed
// archive (a binary property list) whose root object, under the base name, is the
// GameStatus with its own keys; mode, size and colour count live only in the name.
//
// Writes are atomic (temporary file, flush, rename): a failed write is logged and
// leaves the previous file as it was. A kept GameSaveFile saves again without heap
// allocation (the game saves after every move): its path, archive tree and bytes are
// kept. The platform's backup-exclusion flag has no equivalent here, so nothing is set
// on the file.
//
// A loaded file is not trusted: only the status keys are read, each must have its kind,
// "SavedMap" must be exactly n·n bytes of 0 … 9 and "ColorMap" nine 32-bit slots each 0
// (unused) or a colour 1 … 9, the time a finite number within 0 … 1800, level and scores
// integers. Anything else, a file that is too long or not an archive, reads as no saved
// game with one log line, and the file is kept aside (platform/RefusedFile.h) before the new
// game's first save could replace it: "GameSaveFile: cannot read '…/SavedGame-0-10-5.plist'
// (not a keyed archive); kept as '…/SavedGame-0-10-5.refused.plist', a new game starts".
// Level and scores outside 0 … their bound (which keeps the game's arithmetic far from
// overflow) are bounded, with one log line, and the game resumes.
// Main thread only.

// STD
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Platform
#include "platform/KeyedArchive.h"

// Vexel
#include "engine/base/VXObject.h"

class GameStatus;

/// Which game a file holds: the settings' mode, board size and colour count.
struct SaveSlot {
    int32_t mode = 0;
    int32_t boardSize = 0;
    int32_t numberOfColor = 0;

    /// The settings singleton's (GameControl) current values.
    static SaveSlot current();
};

class GameSaveFile {
public:
    /// The base name and root key of the game in progress.
    static constexpr const char* kBaseName = "SavedGame";
    /// A save is a few hundred bytes; longer files are not ours and are not read.
    static constexpr size_t kMaxFileSize = 64 * 1024;
    static constexpr int32_t kMaxLevel = 100000;
    static constexpr int32_t kMaxScore = 1000000000;

    /// "SavedGame-0-10-5": the base name, then mode, board size and colour count.
    static std::string filename(const std::string& baseName, const SaveSlot& slot = SaveSlot::current());
    /// The documents directory + "/" + filename, without the ".plist" the file adds.
    static std::string dataFilePath(const std::string& baseName, const SaveSlot& slot = SaveSlot::current());

    /// The slot's file under baseName; its path is taken from the documents directory now.
    explicit GameSaveFile(const std::string& baseName, const SaveSlot& slot = SaveSlot::current());

    /// Archives status under the base name and writes it atomically; false (and one log
    /// line) when the write failed, the old file kept. Allocates nothing once warm.
    bool save(const GameStatus& status);
    /// The file's full path, ".plist" included.
    const std::string& path() const { return _path; }

    /// A one-off save: GameSaveFile(baseName, slot).save(status).
    static bool saveFile(const GameStatus& status, const std::string& baseName,
                         const SaveSlot& slot = SaveSlot::current());
    /// The saved status with the slot's mode, size and colour count set; null when there
    /// is no file or (one log line, the file kept aside) when it is not a well-formed save for the slot.
    static Ref<GameStatus> loadFile(const std::string& baseName, const SaveSlot& slot = SaveSlot::current());

    /// Empty when fields hold a well-formed status for a board of side boardSize, else what is wrong.
    static std::string problemWith(const platform::KeyedUnarchiver& fields, int32_t boardSize);

private:
    std::string _baseName;
    std::string _path;
    platform::KeyedArchiver _archiver;
    std::vector<uint8_t> _bytes;  // the last save's archive, its storage kept for the next
};
