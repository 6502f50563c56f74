// Reading a dictionary the program stored, whatever the player's disk holds in its place;
// what it refuses is kept aside, or left in place for a file the program never writes.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <optional>
#include <string>

// Platform
#include "platform/AtomicFile.h"
#include "platform/StoredDictionary.h"
#include "platform/UnusableDirectories.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusableDataFile.h"
#include "tests/support/UnusablePaths.h"

namespace {

using platform::OnRefusal;
using platform::PropertyList;

// Shorthand for the refusal mode that renames a refused file aside, which most cases below use.
constexpr OnRefusal kKeep = OnRefusal::KeepAside;

// A missing file reads as none with nothing on stderr, while a binary dictionary written
// atomically reads back equal.
TEST(StoredDictionaryTest, ReadsTheStoredDictionaryAndNothingSilentlyWhenThereIsNone) {
    TemporaryDirectory directory;
    const std::string path = directory.file("Stored.plist");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::readStoredDictionary(path, "Reader", kKeep).isNone());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing stored yet is no failure";

    PropertyList list = PropertyList::newDictionary();
    list.set("Count", PropertyList::ofInteger(3));
    const std::vector<uint8_t> bytes = list.toBinary();
    ASSERT_TRUE(platform::writeFileAtomically(path, bytes.data(), bytes.size()));
    EXPECT_EQ(platform::readStoredDictionary(path, "Reader", kKeep), list);
}

TEST(StoredDictionaryTest, AFileLargerThanAnyStoredDictionaryIsRefusedUnread) {
    // A dictionary padded with spaces to the limit is read; one byte more is refused.
    TemporaryDirectory directory;
    const std::string path = directory.file("Stored.plist");
    std::string text = "<plist><dict><key>Count</key><integer>3</integer></dict></plist>";
    // Padding with spaces after the closing tag brings the text to exactly
    // kMaxStoredDictionaryBytes, and it still parses; one more space crosses the limit.
    text.resize(platform::kMaxStoredDictionaryBytes, ' ');
    ASSERT_TRUE(writeBytes(path, bytesOfText(text)));
    EXPECT_EQ(platform::readStoredDictionary(path, "Reader", kKeep)["Count"].asInteger(), 3);

    ASSERT_TRUE(writeBytes(path, bytesOfText(text + " ")));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::readStoredDictionary(path, "Reader", kKeep).isNone());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Reader: cannot read '" + path + "' (larger than 1048576 bytes); kept as '" +
                                                          directory.file("Stored.refused.plist") + "', starting afresh\n");
    // The kept copy matches the oversized bytes exactly, so the file was moved aside, not
    // rewritten.
    EXPECT_EQ(bytesOf(directory.file("Stored.refused.plist")), bytesOfText(text + " "));
}

// Runs once per entry of kUnusableFiles. Each entry makes its unusable file at a path and gives
// the reason text to expect. It also says whether permission overriding must be turned off while
// reading.
class StoredDictionaryUnusableTest : public ::testing::TestWithParam<UnusablePath> {};

TEST_P(StoredDictionaryUnusableTest, CountsAsUnreadableWithOneLineGivingTheReason) {
    TemporaryDirectory directory;
    const std::string path = directory.file("Stored.plist");
    ASSERT_TRUE(GetParam().make(path));
    // The optional holds WithoutPermissionOverride around the read only for kinds that need it,
    // and reset releases it before the checks.
    std::optional<WithoutPermissionOverride> bound;
    if (GetParam().needsPermissions) bound.emplace();

    testing::internal::CaptureStderr();
    const PropertyList list = platform::readStoredDictionary(path, "Reader", kKeep);
    const std::string log = testing::internal::GetCapturedStderr();
    bound.reset();

    EXPECT_TRUE(list.isNone());
    EXPECT_EQ(log, "Reader: cannot read '" + path + "' (" + GetParam().reason + "); kept as '" +
                       directory.file("Stored.refused.plist") + "', starting afresh\n");
}

// For each kind of unusable directory that has been marked, a list inside it reads as none with no
// line at all. A marked directory that can still be searched gets the full line for a fifo in it,
// with the kept-aside part.
TEST(StoredDictionaryTest, AListItsDirectorySaidUnusableKeepsFromIsReadSilentlyAndAFaultOfItsOwnIsNot) {
    for (const UnusablePath& unusable : kUnusableDirectories) {
        SCOPED_TRACE(unusable.kind);
        TemporaryDirectory scratch;
        // unusable.at builds the unusable directory under the scratch path and answers its path,
        // or an empty string when it could not.
        const std::string directory = unusable.at(scratch.file("data"));
        ASSERT_FALSE(directory.empty());
        platform::markUnusableDirectory(directory);
        std::optional<WithoutPermissionOverride> bound;
        if (unusable.needsPermissions) bound.emplace();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(platform::readStoredDictionary(directory + "/Stored.plist", "Reader", kKeep).isNone());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // Said unusable (it might refuse new files) but searchable: the fifo is the list's own fault.
    TemporaryDirectory directory;
    platform::markUnusableDirectory(directory.path());
    ASSERT_TRUE(unusable::fifo(directory.file("Stored.plist")));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::readStoredDictionary(directory.file("Stored.plist"), "Reader", kKeep).isNone());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Reader: cannot read '" + directory.file("Stored.plist") +
                                                          "' (not a regular file); kept as '" +
                                                          directory.file("Stored.refused.plist") + "', starting afresh\n");
}

// The property-list reader says why it refuses a list and the stored-file reader says it, in
// one line with its own name and where the list went; a list of another kind is said in one
// line too.
TEST(StoredDictionaryTest, AHostileListIsSaidInOneLineNamingTheReaderTheFileWhyAndWhereItWent) {
    // The same hostile lists are read under both modes. KeepAside names the kept path in the line
    // and moves the bytes there. LeaveInPlace leaves that part empty and keeps the bytes at the
    // original path.
    for (const OnRefusal onRefusal : {OnRefusal::KeepAside, OnRefusal::LeaveInPlace}) {
        for (const HostileList& hostile : hostileLists()) {
            SCOPED_TRACE(std::string(hostile.kind) + (onRefusal == kKeep ? ", kept aside" : ", left in place"));
            TemporaryDirectory directory;
            const std::string path = directory.file("Stored.plist"), kept = directory.file("Stored.refused.plist");
            ASSERT_TRUE(writeBytes(path, hostile.bytes));
            testing::internal::CaptureStderr();
            EXPECT_TRUE(platform::readStoredDictionary(path, "Reader", onRefusal).isNone());
            // where is the phrase keepRefusedFile answers for a kept file, and it is empty when
            // the file is left in place.
            const std::string where = onRefusal == kKeep ? "kept as '" + kept + "', " : "";
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      hostile.reason ? "Reader: cannot read '" + path + "' (" + hostile.reason + "); " + where + "starting afresh\n"
                                     : "Reader: '" + path + "' holds no dictionary; " + where + "starting afresh\n");
            EXPECT_EQ(bytesOf(onRefusal == kKeep ? kept : path), hostile.bytes);
        }
    }
}

// Each kind is passed through unusable::testName to build the instance name, since GoogleTest
// allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Kinds, StoredDictionaryUnusableTest, ::testing::ValuesIn(kUnusableFiles),
                         [](const auto& info) { return unusable::testName(info.param.kind); });

}  // namespace
