// Reading a list the program stored, whatever the player's disk holds in its place.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <optional>
#include <string>

// Platform
#include "platform/AtomicFile.h"
#include "platform/StoredList.h"
#include "platform/UnusableDirectories.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusablePaths.h"

namespace {

using platform::PropertyList;

// readStoredList takes no refusal mode. A missing file reads as none with no line, and a
// dictionary written atomically reads back equal.
TEST(StoredListTest, ReadsTheStoredListAndNothingSilentlyWhenThereIsNone) {
    TemporaryDirectory directory;
    const std::string path = directory.file("Stored.plist");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::readStoredList(path, "Reader").isNone());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing stored yet is no failure";

    PropertyList list = PropertyList::newDictionary();
    list.set("Count", PropertyList::ofInteger(3));
    const std::vector<uint8_t> bytes = list.toBinary();
    ASSERT_TRUE(platform::writeFileAtomically(path, bytes.data(), bytes.size()));
    EXPECT_EQ(platform::readStoredList(path, "Reader"), list);
}

// Runs once per entry of kUnusableFiles, the same set the stored-dictionary reader is tested
// against.
class StoredListUnusableTest : public ::testing::TestWithParam<UnusablePath> {};

TEST_P(StoredListUnusableTest, CountsAsUnreadableWithOneLineGivingTheReason) {
    TemporaryDirectory directory;
    const std::string path = directory.file("Stored.plist");
    ASSERT_TRUE(GetParam().make(path));
    std::optional<WithoutPermissionOverride> bound;
    if (GetParam().needsPermissions) bound.emplace();

    testing::internal::CaptureStderr();
    const PropertyList list = platform::readStoredList(path, "Reader");
    const std::string log = testing::internal::GetCapturedStderr();
    bound.reset();

    EXPECT_TRUE(list.isNone());
    // The line ends with "starting afresh" and names no kept copy, unlike the stored-dictionary
    // reader's line.
    EXPECT_EQ(log, "Reader: cannot read '" + path + "' (" + GetParam().reason + "); starting afresh\n");
}

// Lists inside marked unusable directories read as none in silence. A marked directory that can
// still be searched gets one line for a fifo in it.
TEST(StoredListTest, AListItsDirectorySaidUnusableKeepsFromIsReadSilentlyAndAFaultOfItsOwnIsNot) {
    for (const UnusablePath& unusable : kUnusableDirectories) {
        SCOPED_TRACE(unusable.kind);
        TemporaryDirectory scratch;
        const std::string directory = unusable.at(scratch.file("data"));
        ASSERT_FALSE(directory.empty());
        platform::markUnusableDirectory(directory);
        std::optional<WithoutPermissionOverride> bound;
        if (unusable.needsPermissions) bound.emplace();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(platform::readStoredList(directory + "/Stored.plist", "Reader").isNone());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // Said unusable (it might refuse new files) but searchable: the fifo is the list's own fault.
    TemporaryDirectory directory;
    // Marking the scratch directory leaves it searchable, so the fifo below is reached and
    // reported.
    platform::markUnusableDirectory(directory.path());
    ASSERT_TRUE(unusable::fifo(directory.file("Stored.plist")));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::readStoredList(directory.file("Stored.plist"), "Reader").isNone());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Reader: cannot read '" + directory.file("Stored.plist") + "' (not a regular file); starting afresh\n");
}

// Instance names come from unusable::testName, since GoogleTest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Kinds, StoredListUnusableTest, ::testing::ValuesIn(kUnusableFiles),
                         [](const auto& info) { return unusable::testName(info.param.kind); });

}  // namespace
