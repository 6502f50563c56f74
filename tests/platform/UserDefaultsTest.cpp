// Stored settings: typed values survive a new process, writes are atomic and happen only
// when a value changes, and an unreadable file counts as empty and is kept aside.

// STD
#include <filesystem>
#include <fstream>
#include <functional>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HandWrittenBinaryList.h"
#include "tests/support/KeptRefusedFile.h"
#include "tests/support/ReplacementWitness.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusableDataFile.h"

using platform::PropertyList;
using platform::UserDefaults;

namespace {

// Names the settings file and the name under which a refused copy of it is kept, for the support
// helpers used by the unreadable-file tests.
const DataFile kSettingsFile{"UserDefaults.plist", "UserDefaults", "UserDefaults.refused.plist"};

// Points the shared defaults at a fresh temporary directory before every test, so no test sees
// values another one stored.
class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override { UserDefaults::setDirectory(directory.path()); }
    // Setting the directory again drops what is in memory, as a new launch would.
    void relaunch() { UserDefaults::setDirectory(directory.path()); }
    std::string settingsFile() const { return directory.file("UserDefaults.plist"); }

    TemporaryDirectory directory;
};

}  // namespace

// One value of each kind is set, then read back after a relaunch, so the reads come from the file
// and not from memory.
TEST_F(UserDefaultsTest, TypedValuesSurviveARelaunch) {
    UserDefaults& defaults = UserDefaults::shared();
    defaults.setBool(true, "FixedColor");
    defaults.setInteger(-42, "isUserEU");
    defaults.setDouble(1.7e9, "NexTime");
    defaults.setString("1~2~3", "IABTCF_VendorConsents");
    defaults.setData({0, 1, 2}, "Blob");

    relaunch();

    EXPECT_TRUE(defaults.boolForKey("FixedColor"));
    EXPECT_EQ(defaults.integerForKey("isUserEU"), -42);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("NexTime"), 1.7e9);
    EXPECT_EQ(defaults.stringForKey("IABTCF_VendorConsents"), "1~2~3");
    EXPECT_EQ(defaults.dataForKey("Blob"), (std::vector<uint8_t>{0, 1, 2}));
    // Reads the file directly to show the integer reached the disk.
    EXPECT_EQ(PropertyList::fromFile(settingsFile())["isUserEU"].asInteger(), -42);
}

// An absent key reads as false, 0, an empty string or a none object.
TEST_F(UserDefaultsTest, AbsentKeysAnswerZeroValuesAndNumbersReadAcrossKinds) {
    UserDefaults& defaults = UserDefaults::shared();
    EXPECT_FALSE(defaults.boolForKey("Music"));
    EXPECT_EQ(defaults.integerForKey("Music"), 0);
    EXPECT_EQ(defaults.stringForKey("Music"), "");
    EXPECT_TRUE(defaults.objectForKey("Music").isNone());

    defaults.setString("3", "Count");
    defaults.setBool(true, "Flag");
    // The string "3" reads as the integer 3.
    EXPECT_EQ(defaults.integerForKey("Count"), 3);
    EXPECT_EQ(defaults.integerForKey("Flag"), 1);
    // A true bool reads as 1 both as an integer and as a string.
    EXPECT_EQ(defaults.stringForKey("Flag"), "1");

    defaults.removeObjectForKey("Count");
    relaunch();
    // The removed key stays absent after the relaunch, while Flag is still read from the file.
    EXPECT_FALSE(defaults.objectForKey("Count").kind() != PropertyList::Kind::None);
    EXPECT_TRUE(defaults.boolForKey("Flag"));
}

TEST_F(UserDefaultsTest, EachSetReplacesTheFileLeavingNoTemporaryFiles) {
    UserDefaults& defaults = UserDefaults::shared();
    // Five sets give five writes, each replacing the file.
    for (int i = 0; i < 5; ++i) defaults.setInteger(i, "Step");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
        names.push_back(entry.path().filename().string());
    // Only the settings file remains, so no write leaves a temporary file beside it.
    EXPECT_EQ(names, std::vector<std::string>{"UserDefaults.plist"});
    EXPECT_EQ(PropertyList::fromFile(settingsFile())["Step"].asInteger(), 4);
}

// After a relaunch the values come from the file; setting the same values again must not touch it.
TEST_F(UserDefaultsTest, ASetWritesOnlyWhenTheValueChanges) {
    UserDefaults& defaults = UserDefaults::shared();
    defaults.setInteger(1, "Mode");
    defaults.setBool(true, "SoundOff");

    relaunch();
    // The witness is made before the sets it watches.
    const ReplacementWitness unchanged(settingsFile());
    defaults.setInteger(1, "Mode");
    defaults.setBool(true, "SoundOff");
    EXPECT_FALSE(unchanged.replaced()) << "the same values: no write";

    // Each entry is a change that must write: another number for Mode, the same 1 put where a bool
    // is stored, and a key not yet stored, even with the value false.
    const struct {
        const char* change;
        std::function<void()> set;
    } changes[] = {
        {"another value", [&] { defaults.setInteger(2, "Mode"); }},
        {"another kind", [&] { defaults.setInteger(1, "SoundOff"); }},
        {"a new key", [&] { defaults.setBool(false, "MusicOff"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        // A fresh witness per change, so each change is judged by itself.
        const ReplacementWitness witness(settingsFile());
        c.set();
        EXPECT_TRUE(witness.replaced());
    }
}

TEST_F(UserDefaultsTest, AnUnreadableFileCountsAsEmptyAndIsKeptBesideTheFileTheNextSetWrites) {
    // The first callback loads from the given directory, expects the unreadable file to read as
    // empty, then sets a value so a fresh file is written; the second reloads and reports whether
    // that value survived.
    expectARefusedFileKeptBesideTheFreshOne(
        kSettingsFile,
        [](const std::string& directory) {
            UserDefaults::setDirectory(directory);
            EXPECT_FALSE(UserDefaults::shared().boolForKey("FixedColor"));
            UserDefaults::shared().setBool(true, "SoundEffect");
        },
        [](const std::string& directory) {
            UserDefaults::setDirectory(directory);
            return UserDefaults::shared().boolForKey("SoundEffect");
        });
}

// Whatever list a hostile disk puts in the file, the settings start empty with one line.
TEST_F(UserDefaultsTest, AHostileFileCostsOneLine) {
    // For each data file the helper provides, the defaults are pointed at it and an absent key
    // reads as 0.
    expectOneLineForEachHostileDataFile(kSettingsFile, [](const std::string& hostile) {
        UserDefaults::setDirectory(hostile);
        EXPECT_EQ(UserDefaults::shared().integerForKey("Level"), 0);
    });
}

// Every launch sets a value and so writes the file again: a string written back unreadable
// used to leave the second launch with no settings at all.
TEST_F(UserDefaultsTest, AStringThatIsNotUtf8KeepsEverySettingOverTwoLaunches) {
    // { "Name": "\xE9" (an ASCII-kind string holding Latin-1), "Level": 7 }
    const std::vector<uint8_t> file = plisttest::binaryList(
        {{0xD2, 0x01, 0x02, 0x03, 0x04}, {0x54, 'N', 'a', 'm', 'e'}, {0x55, 'L', 'e', 'v', 'e', 'l'}, {0x51, 0xE9}, {0x10, 0x07}});
    // The hand-built list is written raw as the settings file before the first launch reads it.
    std::ofstream(settingsFile(), std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    UserDefaults& defaults = UserDefaults::shared();
    // The second launch reads the file that the first launch's set rewrote, so Launches is
    // expected to be 0 and then 1.
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        relaunch();
        // The Latin-1 byte is read back as the UTF-8 form of U+00E9 on both launches.
        EXPECT_EQ(defaults.stringForKey("Name"), "\u00E9");
        EXPECT_EQ(defaults.integerForKey("Level"), 7);
        EXPECT_EQ(defaults.integerForKey("Launches"), launch - 1);
        defaults.setInteger(launch, "Launches");
    }
}

// A hand edit that sets a key again means its last value, as plistlib and libplist read it;
// the rewrite at launch keeps that value, and the file gives one line naming the key.
TEST_F(UserDefaultsTest, AKeySetTwiceReadsItsLastValueAndTheRewriteKeepsIt) {
    // Music is set to false and then set again to true in the same dictionary.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                            "\t<key>Music</key>\n\t<false/>\n\t<key>Level</key>\n\t<integer>7</integer>\n"
                            "\t<key>Music</key>\n\t<true/>\n</dict>\n</plist>\n";
    const struct {
        const char* form;
        std::vector<uint8_t> file;
    } cases[] = {
        {"XML", {xml.begin(), xml.end()}},
        // { "Music": false, "Level": 7, "Music": true }
        {"binary",
         plisttest::binaryList({{0xD3, 0x01, 0x02, 0x01, 0x03, 0x04, 0x05}, {0x55, 'M', 'u', 's', 'i', 'c'},
                                {0x55, 'L', 'e', 'v', 'e', 'l'}, {0x08}, {0x10, 0x07}, {0x09}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_TRUE(writeBytes(settingsFile(), c.file));
        // Stderr is captured across the load and the rewrite, so the single log line can be
        // compared whole.
        testing::internal::CaptureStderr();
        relaunch();
        UserDefaults& defaults = UserDefaults::shared();
        EXPECT_TRUE(defaults.boolForKey("Music"));
        // This set forces a rewrite of the file that was just loaded.
        defaults.setInteger(1, "Launches");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "UserDefaults: in '" + settingsFile() + "', the key 'Music' is repeated in its dictionary, the last "
                  "value kept\n");
        const PropertyList written = PropertyList::fromFile(settingsFile());
        // Music keeps the place of its first appearance, and the new key comes last.
        EXPECT_EQ(written.keys(), (std::vector<std::string>{"Music", "Level", "Launches"}));
        EXPECT_TRUE(written["Music"].asBool());
    }
}

// A plain file stands where the settings directory should be, so the write fails.
TEST_F(UserDefaultsTest, AFailedWriteIsLoggedAndTheValueStaysInMemory) {
    // A file where the settings directory should be: no directory can be made there.
    std::ofstream(directory.file("blocked")) << "x";
    UserDefaults::setDirectory(directory.file("blocked"));

    testing::internal::CaptureStderr();
    UserDefaults::shared().setBool(true, "FixedColor");
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("AtomicFile: "), std::string::npos) << log;
    // The value is still readable from memory after the failed write.
    EXPECT_TRUE(UserDefaults::shared().boolForKey("FixedColor"));
}

// With no directory chosen, XDG_CONFIG_HOME plus "glintor" is used; without that variable, HOME
// plus ".config/glintor"; a chosen directory takes precedence over both.
TEST(UserDefaultsDirectoryTest, DefaultsToTheXdgConfigDirectory) {
    const ScopedEnvironment environment{"XDG_CONFIG_HOME", "HOME"};
    // An empty string clears any directory chosen earlier.
    UserDefaults::setDirectory("");  // none chosen, whatever the tests before chose
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
    EXPECT_EQ(UserDefaults::directory(), "/tmp/xdg-config/glintor");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(UserDefaults::directory(), "/home/player/.config/glintor");
    UserDefaults::setDirectory("/data/dir");
    EXPECT_EQ(UserDefaults::directory(), "/data/dir");
    // Leaves no directory chosen after the test.
    UserDefaults::setDirectory("");
}
