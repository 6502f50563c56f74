#pragma once
// What the tests of a reader whose file the game writes back check: a file it refuses is
// found whole under its kept name beside the fresh file that the next write makes, a later
// refusal replaces the older kept file, and a file that cannot be kept aside is never
// written over.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Test support
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusableDataFile.h"

/// launch(directory) reads the file in directory, as a launch does, and writes a fresh state
/// to it; isFresh(directory) answers whether the file holds that state.
template <class Launch, class IsFresh>
void expectARefusedFileKeptBesideTheFreshOne(const DataFile& file, Launch launch, IsFresh isFresh) {
    const auto launchOnce = [&](const std::string& directory) {
        testing::internal::CaptureStderr();
        launch(directory);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        return log;
    };
    const std::vector<uint8_t> refusals[] = {bytesOfText("half a list <dict><key>Best"), bytesOfText("half another <array>")};
    TemporaryDirectory directory;
    const std::string path = directory.file(file.name), kept = directory.file(file.keptName);
    for (const std::vector<uint8_t>& refused : refusals) {
        SCOPED_TRACE(std::string(refused.begin(), refused.end()));
        ASSERT_TRUE(writeBytes(path, refused));
        const std::string log = launchOnce(directory.path());
        EXPECT_NE(log.find("; kept as '" + kept + "', "), std::string::npos) << log;
        EXPECT_EQ(bytesOf(kept), refused) << "the newest refused file, whole";
        EXPECT_TRUE(isFresh(directory.path())) << "the fresh state is written in its place";
    }

    // A directory in the kept file's place: the refused file cannot be renamed over it.
    TemporaryDirectory held;
    std::filesystem::create_directories(held.file(file.keptName + "/inside"));
    ASSERT_TRUE(writeBytes(held.file(file.name), refusals[0]));
    const std::string log = launchOnce(held.path());
    EXPECT_NE(log.find("; left in place, not written over (cannot be kept aside: Is a directory), "), std::string::npos)
        << log;
    EXPECT_EQ(bytesOf(held.file(file.name)), refusals[0]) << "the fresh state's write did not replace it";
}
