// Saved games: load a file as the game does, save what was loaded and load it again.

// Platform
#include "platform/KeyedArchive.h"
#include "fuzz/support/FuzzSupport.h"

// Glintor
#include "game/board/GameStatus.h"
#include "game/services/GameSaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    const SaveSlot slot{0, 10, 5};
    fuzzWriteFile(GameSaveFile::filename(GameSaveFile::kBaseName, slot) + ".plist", data, size);
    Ref<GameStatus> status = GameSaveFile::loadFile(GameSaveFile::kBaseName, slot);
    if (!status) return 0;
    if (!GameSaveFile::saveFile(*status, GameSaveFile::kBaseName, slot)) __builtin_trap();
    // What the game wrote must load again.
    if (!GameSaveFile::loadFile(GameSaveFile::kBaseName, slot)) __builtin_trap();
    return 0;
}
