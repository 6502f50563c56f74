#pragma once
// What the service stand-ins' tests check of a data file they read at start: whatever
// stands for it or for the whole data directory (tests/support/UnusablePaths.h), the
// service starts afresh with one line naming the file instead of ending the program.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <optional>
#include <string>

// Test support
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusablePaths.h"

/// For each unusable kind, as the file fileName and as the data directory, calls
/// start(directory), which makes the service there and checks its fresh state; expects one
/// line "<reader>: cannot read '<directory>/<fileName>' (…" from it (none for an empty directory).
template <class Start>
void expectAFreshStartForEachUnusableDataFile(const std::string& fileName, const std::string& reader, Start start) {
    for (const UnusablePath& unusable : kUnusableFiles) {
        for (const bool wholeDirectory : {false, true}) {
            SCOPED_TRACE(std::string(unusable.kind) + (wholeDirectory ? " as the data directory" : " as the file"));
            TemporaryDirectory scratch;
            const std::string directory = wholeDirectory ? scratch.file("data") : scratch.path();
            ASSERT_TRUE(unusable.make(wholeDirectory ? directory : directory + "/" + fileName));
            std::optional<WithoutPermissionOverride> bound;
            if (unusable.needsPermissions) bound.emplace();
            testing::internal::CaptureStderr();
            start(directory);
            const std::string log = testing::internal::GetCapturedStderr();
            bound.reset();
            if (wholeDirectory && unusable.make == unusable::directory) {
                EXPECT_EQ(log, "") << "an empty data directory holds nothing yet";
                continue;
            }
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
            EXPECT_NE(log.find(reader + ": cannot read '" + directory + "/" + fileName + "' ("), std::string::npos) << log;
        }
    }
}
