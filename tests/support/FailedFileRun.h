#pragma once
// A cache's answer to a file that fails to decode, for the tests of every cache that
// remembers failures: asked for twice it fails and says so once; rewritten good, it loads.

// STD
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Test support
#include "tests/support/FileBytes.h"

namespace failed_file {

/// What a cache did with a file that fails to decode, asked for twice, then rewritten good.
struct Run {
    std::string firstLog;   ///< what the first request logged
    std::string secondLog;  ///< what the second, unchanged, logged
    bool brokenLoaded = true;
    bool goodLoaded = false;
};

/// The expectations every cache meets with a run: a failure says so once, is remembered, and
/// a file changed on disk is read again.
inline void expectDecodedOnceUntilChanged(const Run& run) {
    EXPECT_FALSE(run.brokenLoaded);
    EXPECT_NE(run.firstLog, "") << "a failure says so once";
    EXPECT_EQ(run.secondLog, "") << "and is remembered, not decoded again";
    EXPECT_TRUE(run.goodLoaded) << "a file changed on disk is read again";
}

/// Writes broken to path and asks load (true when it answers a resource) twice, then writes
/// good (another size, so another stamp) and asks once more; expects what every cache meets.
inline void expectDecodedOnceUntilChanged(const std::filesystem::path& path, const std::vector<uint8_t>& broken,
                                          const std::vector<uint8_t>& good, const std::function<bool()>& load) {
    Run run;
    ASSERT_TRUE(writeBytes(path, broken));
    testing::internal::CaptureStderr();
    run.brokenLoaded = load();
    run.firstLog = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    run.brokenLoaded = run.brokenLoaded || load();
    run.secondLog = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(writeBytes(path, good));
    run.goodLoaded = load();
    expectDecodedOnceUntilChanged(run);
}

}  // namespace failed_file
