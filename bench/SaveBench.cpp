// The save after each move: archiving the game (a kept archiver rewriting its tree in place
// against a new archiver each time) and the whole save with its atomic write. A kept
// GameSaveFile allocates nothing once warm, the binary writer's scratch included.
//
// Last figures (Release; 8-core EPYC VM, load 1 to 3; the least of six runs, CPU):
//   archive, kept archiver      1.0 us
//   archive, new archiver       1.9 us
//   whole save (fsync, rename)  107 us

// STD
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "platform/Documents.h"
#include "platform/KeyedArchive.h"

// Glintor
#include "bench/BenchTemporary.h"
#include "game/board/GameStatus.h"
#include "game/services/GameSaveFile.h"

namespace {

constexpr SaveSlot kClassic{0, 10, 5};

Ref<GameStatus> gameInPlay() {
    srandom(11);
    Ref<GameStatus> status = vxNew<GameStatus>();
    status->setBoardSize(kClassic.boardSize);
    status->setNumberOfColor(kClassic.numberOfColor);
    status->reset();
    status->generateBoardMapWithRandomColor(true);
    status->setScore(4210);
    status->setIsResume(true);
    return status;
}

/// Argument: 1 a kept archiver and buffer, 0 a new archiver and buffer for each archive.
void BM_SaveArchive(benchmark::State& state) {
    const Ref<GameStatus> status = gameInPlay();
    const bool kept = state.range(0) != 0;
    platform::KeyedArchiver archiver;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        if (kept) {
            archiver.restart();
            archiver.encodeObject(status.get(), GameSaveFile::kBaseName);
            archiver.encodedData(bytes);
        } else {
            platform::KeyedArchiver fresh;
            fresh.encodeObject(status.get(), GameSaveFile::kBaseName);
            bytes = fresh.encodedData();
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SaveArchive)->Arg(1)->Arg(0);

/// A kept save file's whole save, fsync and rename included, into a directory under /tmp.
void BM_SaveFile(benchmark::State& state) {
    const std::string directory = benchTemporaryPath("glintor-save-bench");
    std::error_code error;
    if (!std::filesystem::create_directories(directory, error) && error) {
        state.SkipWithError(("no directory for the saves: " + error.message()).c_str());
        return;
    }
    platform::setDocumentsDirectory(directory);
    const Ref<GameStatus> status = gameInPlay();
    GameSaveFile file(GameSaveFile::kBaseName, kClassic);
    for (auto _ : state) benchmark::DoNotOptimize(file.save(*status));
    platform::setDocumentsDirectory("");
    std::filesystem::remove_all(directory, error);
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
