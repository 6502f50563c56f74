// The tests' own file writer: a fixture that was not written stops its test at the write,
// naming the path and the reason, instead of failing later at what the missing file did.

// STD
#include <cstdint>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Test support
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryDirectory.h"

TEST(FileBytesTest, WritesTheBytesWholeOverWhatWasThere) {
    TemporaryDirectory directory;
    const std::string path = directory.file("Stored.plist");
    ASSERT_TRUE(writeBytes(path, {1, 2, 3, 4, 5}));
    ASSERT_TRUE(writeBytes(path, {0, 9}));
    EXPECT_EQ(bytesOf(path), (std::vector<uint8_t>{0, 9}));
}

TEST(FileBytesTest, AFailedWriteNamesThePathAndTheReason) {
    TemporaryDirectory directory;
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {directory.file("missing/Stored.plist"), "No such file or directory"},
        {directory.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const testing::AssertionResult written = writeBytes(c.path, {1, 2, 3});
        EXPECT_FALSE(written);
        EXPECT_EQ(std::string(written.message()), "cannot write '" + c.path + "': " + c.reason);
    }
}
