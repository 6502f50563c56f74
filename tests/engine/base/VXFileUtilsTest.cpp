// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

// Vexel
#include "engine/base/VXFileUtils.h"
#include "platform/MainScreen.h"
#include "platform/PropertyList.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh resource tree inside its own scratch directory, and the
// singleton is put back to its start-up state (tests may share one process).
class VXFileUtilsTest : public ::testing::Test {
protected:
    // Between them, the pid and the per-process counter give every test its own scratch directory,
    // for example "vxfiles-4242-0". The resource root is set before the singleton is fetched. Each
    // setting the tests change is then reset: suffix search mode 0, a search path of the root
    // alone, an empty lookup, the default suffixes, and iPhone resources on iPad turned off.
    void SetUp() override {
        static int counter = 0;
        scratch_ = fs::temp_directory_path() / ("vxfiles-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        root_ = scratch_ / "resources";
        fs::create_directories(root_);
        VXFileUtils::setResourceRoot(root_.string());
        utils_ = VXFileUtils::sharedFileUtils();
        utils_->setSearchMode(0);
        utils_->setSearchPath({""});
        utils_->setFilenameLookup({});
        utils_->setiPhoneRetinaDisplaySuffix("-hd");
        utils_->setiPadSuffix("-ipad");
        utils_->setiPadRetinaDisplaySuffix("-ipadhd");
        utils_->setEnableiPhoneResourcesOniPad(false);
        // The device is set last because building the order reads the flag and suffixes set just
        // above.
        useDevice("tall-phone");
    }
    void TearDown() override {
        // The default profile goes back for other suites in the process. The whole scratch tree is
        // then removed, including files written outside the resource root.
        platform::MainScreen::setProfile(platform::DeviceProfile::defaultProfile());
        fs::remove_all(scratch_);
    }

    // The resolution order depends on the screen, so it is rebuilt after the profile change.
    // Cached answers from the previous device are dropped so they are not returned.
    void useDevice(const char* profile) {
        platform::MainScreen::setProfile(*platform::DeviceProfile::named(profile));
        utils_->buildSearchResolutionsOrder();
        utils_->purgeCachedEntries();
    }
    /// Creates root/name (with its directories) holding text.
    void touch(const std::string& name, const std::string& text = "x") const {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name) << text;
    }
    // This is the absolute path, as a string, that lookups are expected to answer.
    std::string inRoot(const std::string& name) const { return (root_ / name).string(); }

    fs::path scratch_;
    fs::path root_;
    // The singleton is shared, and the fixture only points at it.
    VXFileUtils* utils_ = nullptr;
};

// The rows pair each suffix with the type it reports: -iphone5hd 4, -hd 2, -iphone5 3, -ipad 5,
// -ipadhd 6, and none 0. A plain "phone" tries no suffix, so "star-hd.png" alone is never found
// there. Compound extensions such as ".pvr.vxz" take the suffix before the first dot of the
// extension.
TEST_F(VXFileUtilsTest, PicksTheDevicesVariant) {
    const struct {
        const char* device;
        std::vector<const char*> files;
        const char* asked;
        const char* found;  // "" for none
        int32_t type;
    } cases[] = {
        // Tall retina phone: -iphone5hd, -hd, -iphone5, then no suffix.
        {"tall-phone", {"star-iphone5hd.png", "star-hd.png", "star.png"}, "star.png", "star-iphone5hd.png", 4},
        {"tall-phone", {"star-hd.png"}, "star.png", "star-hd.png", 2},
        {"tall-phone", {"star-iphone5.png", "star.png"}, "star.png", "star-iphone5.png", 3},
        // A file found without a suffix reports the first key with the empty suffix: "default".
        {"tall-phone", {"star.png"}, "star.png", "star.png", 0},
        // A name that already carries "-hd" is used as it stands for that key.
        {"tall-phone", {"star-hd.png"}, "star-hd.png", "star-hd.png", 2},
        {"tall-phone", {"a-hd.pvr.vxz"}, "a.pvr.vxz", "a-hd.pvr.vxz", 2},
        {"tall-phone", {"a-hd.plist.gz"}, "a.plist.gz", "a-hd.plist.gz", 2},
        {"tall-phone", {"sub/star-hd.png"}, "sub/star.png", "sub/star-hd.png", 2},
        {"tall-phone", {"README"}, "README", "README", 0},
        {"tall-phone", {}, "star.png", "", 0},
        {"phone", {"star-hd.png", "star.png"}, "star.png", "star.png", 0},
        {"phone", {"star-hd.png"}, "star.png", "", 0},
        {"phone-retina", {"star-hd.png", "star.png"}, "star.png", "star-hd.png", 2},
        {"tablet", {"star-ipad.png", "star-hd.png", "star.png"}, "star.png", "star-ipad.png", 5},
        // iPhone resources on iPad are off at start.
        {"tablet", {"star-hd.png", "star.png"}, "star.png", "star.png", 0},
        {"tablet-retina", {"star-ipadhd.png", "star-ipad.png"}, "star.png", "star-ipadhd.png", 6},
        {"tablet-retina", {"star-ipad.png"}, "star.png", "star-ipad.png", 5},
    };
    // The tree is emptied and refilled for each row. The device is set after the files are made,
    // which also purges answers cached for an earlier row.
    for (const auto& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const char* file : c.files) touch(file);
        useDevice(c.device);
        // The type starts at -1 and is only checked when a file was expected, since a miss need
        // not set it.
        int32_t type = -1;
        const std::string found = utils_->fullPathForFilename(c.asked, &type);
        // An empty found string means no path is expected.
        const std::string expected = *c.found ? inRoot(c.found) : "";
        EXPECT_EQ(found, expected) << c.device << " " << c.asked;
        if (*c.found) EXPECT_EQ(type, c.type) << c.device << " " << c.asked;
    }
}

TEST_F(VXFileUtilsTest, SearchOrderByDevice) {
    using Order = std::vector<std::string>;
    // Each row lists resolution keys from most to least preferred. With the flag on, a tablet adds
    // only the two retina phone keys, never "iphone5" or "iphone".
    const struct {
        const char* device;
        bool iPhoneResourcesOniPad;
        Order order;
    } cases[] = {
        {"phone", false, {"iphone", "default"}},
        {"phone-retina", false, {"iphonehd", "iphone", "default"}},
        {"tall-phone", false, {"iphone5hd", "iphonehd", "iphone5", "iphone", "default"}},
        {"long-phone", false, {"iphone5hd", "iphonehd", "iphone5", "iphone", "default"}},
        {"tablet", false, {"ipad", "default"}},
        {"tablet", true, {"ipad", "iphone5hd", "iphonehd", "default"}},
        {"tablet-retina", false, {"ipadhd", "ipad", "default"}},
        {"tablet-retina", true, {"ipadhd", "ipad", "iphone5hd", "iphonehd", "default"}},
        // The flag only matters on tablets.
        {"phone", true, {"iphone", "default"}},
    };
    for (const auto& c : cases) {
        useDevice(c.device);
        utils_->setEnableiPhoneResourcesOniPad(c.iPhoneResourcesOniPad);
        utils_->buildSearchResolutionsOrder();
        EXPECT_EQ(utils_->searchResolutionsOrder(), c.order) << c.device << " " << c.iPhoneResourcesOniPad;
        // The flag is turned off again so the next row's rebuild starts from the fixture's
        // setting.
        utils_->setEnableiPhoneResourcesOniPad(false);
    }
}

TEST_F(VXFileUtilsTest, ChangingTheiPadFlagRebuildsTheOrder) {
    useDevice("tablet");
    // No explicit rebuild follows, so turning on fallback suffixes must also turn on iPhone
    // resources on iPad and rebuild the tablet's order to its four keys.
    utils_->setEnableFallbackSuffixes(true);
    EXPECT_TRUE(utils_->isEnablediPhoneResourcesOniPad());
    EXPECT_EQ(utils_->searchResolutionsOrder().size(), 4u);
}

// Once "star.png" has been answered, the cached path and type 2 come back even after that file is
// removed and a better variant is added. Only purgeCachedEntries forces a new search, which finds
// the -iphone5hd file with type 4.
TEST_F(VXFileUtilsTest, AnswersCachedPathsUntilPurged) {
    touch("star-hd.png");
    EXPECT_EQ(utils_->fullPathForFilename("star.png"), inRoot("star-hd.png"));
    touch("star-iphone5hd.png");
    fs::remove(root_ / "star-hd.png");
    int32_t type = -1;
    EXPECT_EQ(utils_->fullPathForFilename("star.png", &type), inRoot("star-hd.png"));
    EXPECT_EQ(type, 2);
    utils_->purgeCachedEntries();
    EXPECT_EQ(utils_->fullPathForFilename("star.png", &type), inRoot("star-iphone5hd.png"));
    EXPECT_EQ(type, 4);
}

TEST_F(VXFileUtilsTest, MissingFilesAnswerNoneOrTheName) {
    // The "ForFilename" lookups answer an empty string for a missing file. The "FromRelativePath"
    // ones answer the name as it was given.
    EXPECT_EQ(utils_->fullPathForFilename("missing.png"), "");
    EXPECT_EQ(utils_->fullPathFromRelativePath("missing.png"), "missing.png");
    EXPECT_EQ(utils_->fullPathForFilenameIgnoringResolutions("missing.png"), "");
    EXPECT_EQ(utils_->fullPathFromRelativePathIgnoringResolutions("missing.png"), "missing.png");
    // Absolute names pass through unchecked, with type 0.
    int32_t type = -1;
    EXPECT_EQ(utils_->fullPathForFilename("/nowhere/a.png", &type), "/nowhere/a.png");
    EXPECT_EQ(type, 0);
}

TEST_F(VXFileUtilsTest, IgnoringResolutionsFindsTheNameItself) {
    // Both files exist, yet only the exact name is found here.
    touch("star.png");
    touch("star-hd.png");
    EXPECT_EQ(utils_->fullPathForFilenameIgnoringResolutions("star.png"), inRoot("star.png"));
    // Adding the scratch directory as a second search path lets a file outside the resource root
    // be found through it.
    utils_->setSearchPath({"", scratch_.string()});
    std::ofstream(scratch_ / "only-outside-root.png") << "x";
    EXPECT_EQ(utils_->fullPathForFilenameIgnoringResolutions("only-outside-root.png"),
              (scratch_ / "only-outside-root.png").string());
}

// This writes a binary property list with a metadata version and a filenames dictionary that maps
// each asked name to the name to search for.
void writeLookup(const fs::path& file, int version, const std::vector<std::pair<std::string, std::string>>& names) {
    platform::PropertyList list = platform::PropertyList::newDictionary();
    platform::PropertyList metadata = platform::PropertyList::newDictionary();
    metadata.set("version", platform::PropertyList::ofInteger(version));
    platform::PropertyList filenames = platform::PropertyList::newDictionary();
    for (const auto& [from, to] : names) filenames.set(from, platform::PropertyList::ofString(to));
    list.set("metadata", metadata);
    list.set("filenames", filenames);
    const std::vector<uint8_t> bytes = list.toBinary();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST_F(VXFileUtilsTest, LookupRenamesBeforeTheSearch) {
    useDevice("phone-retina");
    touch("new-hd.png");
    // The lookup gives only "new.png", and the device's -hd suffix is applied after the rename.
    writeLookup(root_ / "lookup.plist", 1, {{"old.png", "new.png"}});
    utils_->loadFilenameLookupDictionaryFromFile("lookup.plist");
    ASSERT_EQ(utils_->filenameLookup().size(), 1u);
    EXPECT_EQ(utils_->fullPathForFilename("old.png"), inRoot("new-hd.png"));
    // Cached under the name asked for.
    utils_->setFilenameLookup({});
    EXPECT_EQ(utils_->fullPathForFilename("old.png"), inRoot("new-hd.png"));
}

TEST_F(VXFileUtilsTest, LookupListsOfAnotherVersionOrMissingChangeNothing) {
    // A list of version 2, a missing file and a file that is not a property list must each leave
    // the current lookup as it was, not cleared or replaced.
    writeLookup(root_ / "v2.plist", 2, {{"old.png", "new.png"}});
    utils_->setFilenameLookup({{"keep.png", "kept.png"}});
    utils_->loadFilenameLookupDictionaryFromFile("v2.plist");
    utils_->loadFilenameLookupDictionaryFromFile("missing.plist");
    touch("not-a-plist.plist", "hello");
    utils_->loadFilenameLookupDictionaryFromFile("not-a-plist.plist");
    ASSERT_EQ(utils_->filenameLookup().size(), 1u);
    EXPECT_EQ(utils_->filenameLookup().at("keep.png"), "kept.png");
}

TEST_F(VXFileUtilsTest, NamesFromDataNeverLeaveTheResourceRoot) {
    std::ofstream(scratch_ / "secret.png") << "x";
    // Entries whose target or key leaves the root, by ".." or by an absolute path, are dropped as
    // the list loads. Only "d.png" remains, so "a.png" and "b.png" find nothing even though
    // "secret.png" exists in the scratch directory.
    writeLookup(root_ / "lookup.plist", 1,
                {{"a.png", "../secret.png"}, {"b.png", (scratch_ / "secret.png").string()},
                 {"../c.png", "c.png"}, {"d.png", "sub/d.png"}});
    utils_->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(utils_->filenameLookup().size(), 1u);
    EXPECT_EQ(utils_->filenameLookup().at("d.png"), "sub/d.png");
    EXPECT_EQ(utils_->fullPathForFilename("a.png"), "");
    EXPECT_EQ(utils_->fullPathForFilename("b.png"), "");
    // Relative names with ".." find nothing even though the file exists.
    EXPECT_EQ(utils_->fullPathForFilename("../secret.png"), "");
    EXPECT_EQ(utils_->fullPathForFilename("sub/../../secret.png"), "");
    EXPECT_EQ(utils_->fullPathForFilenameIgnoringResolutions("../secret.png"), "");
    // A directory of ".." is refused in the same way.
    EXPECT_EQ(utils_->pathForResource("secret", "png", ".."), "");

    // Per the rows, two dots inside a name ("a..b.png") are allowed. An empty name, an absolute
    // path, or any ".." component, including a trailing one as in "sub/..", is refused.
    const struct {
        const char* name;
        bool safe;
    } names[] = {{"a.png", true}, {"sub/a.png", true}, {"a..b.png", true}, {"", false},
                 {"/etc/passwd", false}, {"../a.png", false}, {"sub/../../a.png", false}, {"sub/..", false}};
    for (const auto& n : names) EXPECT_EQ(VXFileUtils::isSafeResourceName(n.name), n.safe) << n.name;
}

TEST_F(VXFileUtilsTest, TheFileManagerAndBundleAreThoseTheLookupsUse) {
    touch("sub/a.png");
    fs::create_directories(root_ / "dir.png");
    // pathForResource takes a name and a directory. A directory that climbs out and back in
    // ("../resources/sub") finds nothing, even though it resolves to an existing file.
    EXPECT_EQ(utils_->bundle().resourcePath(), root_.string());
    EXPECT_EQ(utils_->bundle().pathForResource("a.png", "sub"), inRoot("sub/a.png"));
    EXPECT_EQ(utils_->bundle().pathForResource("a.png", "../resources/sub"), "");
    EXPECT_TRUE(utils_->fileManager().fileExistsAtPath(inRoot("sub/a.png")));
    // fileExistsAtPath is false for a directory, even one with a file-like name.
    EXPECT_FALSE(utils_->fileManager().fileExistsAtPath(inRoot("dir.png"))) << "a directory is no file";
}

TEST_F(VXFileUtilsTest, RemovesTheDeviceSuffix) {
    // Stripping uses the suffixes of the running device's keys and keeps the directory part of the
    // path.
    const struct {
        const char* device;
        const char* path;
        const char* stripped;
    } cases[] = {
        {"phone-retina", "a-hd.png", "a.png"},
        {"phone-retina", "dir/a-hd.png", "dir/a.png"},
        {"phone-retina", "a.png", "a.png"},
        // Kind 0 tries only keys with the empty suffix, so nothing is stripped.
        {"phone", "a-hd.png", "a-hd.png"},
        {"tall-phone", "a-iphone5hd.png", "a.png"},
        {"tablet-retina", "a-ipadhd.png", "a.png"},
    };
    for (const auto& c : cases) {
        useDevice(c.device);
        EXPECT_EQ(utils_->removeSuffixFromFile(c.path), c.stripped) << c.device << " " << c.path;
    }
    useDevice("phone-retina");
    // standarizePath resolves "x/.." and then strips the device suffix, so "x/../a-hd.png" becomes
    // "a.png".
    EXPECT_EQ(utils_->standarizePath("x/../a-hd.png"), "a.png");
    // An absent suffix answers an empty string, and an empty suffix leaves the path as it is. As
    // the last row shows, every repeated suffix at the end of the file name is removed, while
    // "-hd" in a directory name is kept.
    EXPECT_EQ(utils_->removeSuffix("-hd", "a.png"), "");
    EXPECT_EQ(utils_->removeSuffix("", "a-hd.png"), "a-hd.png");
    EXPECT_EQ(utils_->removeSuffix("-hd", "d-hd/a-hd-hd.png"), "d-hd/a.png");
}

TEST_F(VXFileUtilsTest, DirectoryModeLooksInDeviceDirectories) {
    useDevice("phone-retina");
    // Mode 1 looks for the plain name inside a "resources-" directory for each key, beside the
    // asked name. A retina phone tries resources-iphonehd (type 2), then resources-iphone (type
    // 1), then the name itself (type 0). resources-iphone5hd is not in this device's order, so
    // that row finds nothing.
    utils_->setSearchMode(1);
    const struct {
        std::vector<const char*> files;
        const char* found;
        int32_t type;
    } cases[] = {
        {{"resources-iphonehd/a.png", "resources-iphone/a.png", "a.png"}, "resources-iphonehd/a.png", 2},
        {{"resources-iphone/a.png", "a.png"}, "resources-iphone/a.png", 1},
        {{"a.png"}, "a.png", 0},
        {{"resources-iphone5hd/a.png"}, "", 0},
    };
    for (const auto& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const char* file : c.files) touch(file);
        // The device does not change between rows here, so the cache has to be purged by hand.
        utils_->purgeCachedEntries();
        int32_t type = -1;
        const std::string found = utils_->fullPathForFilename("a.png", &type);
        EXPECT_EQ(found, *c.found ? inRoot(c.found) : "") << c.found;
        if (*c.found) EXPECT_EQ(type, c.type) << c.found;
    }
    // The device directory sits inside the asked name's own directory.
    touch("sub/resources-iphonehd/b.png");
    EXPECT_EQ(utils_->fullPathForFilename("sub/b.png"), inRoot("sub/resources-iphonehd/b.png"));
}

TEST_F(VXFileUtilsTest, ChecksForVariantFiles) {
    // Each helper inserts one fixed suffix, whatever device is running. The last check passes the
    // suffix explicitly and takes an absolute path.
    touch("a-hd.png");
    touch("b-ipad.png");
    EXPECT_TRUE(utils_->iPhoneRetinaDisplayFileExistsAtPath("a.png"));
    EXPECT_FALSE(utils_->iPadFileExistsAtPath("a.png"));
    EXPECT_TRUE(utils_->iPadFileExistsAtPath("b.png"));
    EXPECT_FALSE(utils_->iPadRetinaDisplayFileExistsAtPath("b.png"));
    EXPECT_TRUE(utils_->fileExistsAtPath(inRoot("a.png"), "-hd"));
}

TEST_F(VXFileUtilsTest, LoadsWholeFiles) {
    touch("data.bin", std::string("ab\0cd", 5));
    touch("empty.bin", "");
    // loadFileIntoMemory answers the byte count and sets out to a buffer that the caller frees
    // with std::free. Embedded NUL bytes are kept, and an empty file gives 0 with a buffer. A
    // missing file or a directory gives -1 and leaves out null.
    const struct {
        std::string path;
        long length;
    } cases[] = {
        {inRoot("data.bin"), 5},
        {inRoot("empty.bin"), 0},
        {inRoot("missing.bin"), -1},
        {root_.string(), -1},  // a directory is not a file
    };
    for (const auto& c : cases) {
        uint8_t* out = nullptr;
        EXPECT_EQ(loadFileIntoMemory(c.path, &out), c.length) << c.path;
        EXPECT_EQ(out != nullptr, c.length >= 0) << c.path;
        if (c.length == 5) EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), std::string("ab\0cd", 5));
        // free ignores a null pointer, so every row can free out without a check.
        std::free(out);
    }
}

}  // namespace
