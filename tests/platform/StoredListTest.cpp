// Reading a list the program stored, whatever the player's disk holds in its place.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <optional>
#include <string>

// Platform
#include "platform/AtomicFile.h"
#include "platform/StoredList.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusablePaths.h"

namespace {

using platform::PropertyList;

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
    EXPECT_EQ(log, "Reader: cannot read '" + path + "' (" + GetParam().reason + "); starting afresh\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredListUnusableTest, ::testing::ValuesIn(kUnusableFiles),
                         [](const auto& info) { return unusable::testName(info.param.kind); });

}  // namespace
