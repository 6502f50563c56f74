// The real glintor program on its data directory: a relaunch with nothing changed writes no
// setting and removes what interrupted writes left, and nothing else: neither a file that is
// not its own nor another game's write in flight; and launched where something unusable
// stands for a file it reads or writes at launch (settings, leaderboards, store, the
// settings' overrides), or for the data directory itself, it plays on, exits with status 0
// and says in one line what it could not use and why: for the directory, that line alone;
// for a hostile list in place of such a file, that line alone too, and one for each file when
// it stands in all of them. What it refused is kept beside the file under the name the line
// gives, whole, but the settings' overrides, which only the player writes, stay in place.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// POSIX
#include <sys/wait.h>

// Platform
#include "platform/AtomicFile.h"
#include "platform/StoredDictionary.h"
#include "platform/services/LeaderboardService.h"
#include "platform/services/LocalStoreService.h"
#include "platform/services/ServiceSettings.h"

// Test support
#include "tests/e2e/GlintorSession.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HandWrittenBinaryList.h"
#include "tests/support/HostileLists.h"
#include "tests/support/Paths.h"
#include "tests/support/ReplacementWitness.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusablePaths.h"

namespace {

/// Runs the program on directory for frames, with prefix before it; answers its exit status
/// (-1 when it did not exit) and sets log to what it wrote on standard error.
int launch(const std::string& directory, const std::string& log, const std::string& prefix = {}, int frames = 30) {
    // The leak checker's list of suppressions is no line of the program's.
    const int raw = std::system(("ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" " +
                                 prefix + "'" + glintorBinary() +
                                 "' --headless --frames " + std::to_string(frames) + " --data-dir '" + directory + "' 2>'" +
                                 log + "'")
                                    .c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string textOf(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// The name a refused file read at launch is kept under beside it; none for the settings'
/// overrides, which the game never writes and leaves in place.
std::string keptNameOf(const std::string& file) {
    static const std::map<std::string, std::string> kept = {{"UserDefaults.plist", "UserDefaults.refused.plist"},
                                                            {"Leaderboards.plist", "Leaderboards.refused.plist"},
                                                            {"Store.plist", "Store.refused.plist"}};
    const auto found = kept.find(file);
    return found == kept.end() ? std::string() : found->second;
}

/// The one line of reader refusing file in directory for reason, without its newline: a file
/// the game writes is kept aside and the game starts afresh; without the overrides the shipped
/// settings stay.
std::string refusedLine(const std::string& reader, const std::string& directory, const std::string& file,
                        const std::string& reason) {
    const std::string kept = keptNameOf(file);
    return reader + ": cannot read '" + directory + "/" + file + "' (" + reason + "); " +
           (kept.empty() ? "the shipped settings kept" : "kept as '" + directory + "/" + kept + "', starting afresh");
}

/// Where the refused bytes of file in directory are after the launch: kept beside it, or in place.
std::string refusedBytesAt(const std::string& directory, const std::string& file) {
    const std::string kept = keptNameOf(file);
    return directory + "/" + (kept.empty() ? file : kept);
}

TEST(DataDirectoryE2ETest, ARelaunchRemovesOnlyItsOwnUnfinishedWritesAndRewritesNoUnchangedSetting) {
    TemporaryDirectory data;
    const std::string log = data.file("stderr.txt"), settings = data.file("UserDefaults.plist");
    ASSERT_EQ(launch(data.path(), log), 0) << textOf(log);
    ASSERT_TRUE(std::filesystem::exists(settings)) << "the first launch stores its settings";
    const std::string orphans[] = {".glintor-UserDefaults.plist-a1B2c3.partial", ".glintor-Leaderboards.plist-zzzzzz.partial",
                                   ".glintor-Store.plist-Q9q9Q9.partial", ".glintor-SavedGame-0-10-5.plist-000000.partial"};
    // The player's own copies and another program's, in a directory it shares.
    const std::string others[] = {"SavedGame-0-10-5.plist.backup", "notes.plist.bak001", "Info.plist.backup"};
    for (const std::string& name : orphans) std::ofstream(data.file(name)) << "half a list";
    for (const std::string& name : others) std::ofstream(data.file(name)) << "not ours";
    const ReplacementWitness witness(settings);

    ASSERT_EQ(launch(data.path(), log), 0) << textOf(log);
    const std::string text = textOf(log);
    for (const std::string& name : orphans) {
        EXPECT_FALSE(std::filesystem::exists(data.file(name))) << name;
        EXPECT_NE(text.find("AtomicFile: removed '" + data.file(name) + "'"), std::string::npos) << name << " named in\n"
                                                                                                  << text;
    }
    for (const std::string& name : others) EXPECT_EQ(textOf(data.file(name)), "not ours") << name;
    EXPECT_FALSE(witness.replaced()) << "nothing changed since the last launch: the settings are not written again";
}

TEST(DataDirectoryE2ETest, AGameLaunchedOnTheDirectoryOfAnotherLeavesItsWriteInFlight) {
    TemporaryDirectory data;
    const std::string log = data.file("stderr.txt"), save = data.file("SavedGame-0-10-5.plist");
    // This process is the other game, halfway through a save.
    platform::AtomicWrite inFlight(save);
    ASSERT_TRUE(inFlight.begin());
    ASSERT_TRUE(inFlight.append("the other game's save", 21));

    ASSERT_EQ(launch(data.path(), log), 0) << textOf(log);
    EXPECT_EQ(textOf(log).find("AtomicFile: removed"), std::string::npos) << textOf(log);
    ASSERT_TRUE(inFlight.commit()) << "the write in flight was taken for an orphan: " << std::strerror(errno);
    EXPECT_EQ(textOf(save), "the other game's save");
}

// The player's best score in a leaderboard grown past what the game reads: the launch starts
// signed out, and signing in writes a fresh leaderboard beside the player's, kept whole.
TEST(DataDirectoryE2ETest, ALeaderboardRefusedForSizeIsKeptBesideTheOneTheLaunchWrites) {
    TemporaryDirectory data;
    GlintorSession session(data.path());
    const std::string path = data.file(platform::LeaderboardService::kFileName), kept = data.file("Leaderboards.refused.plist");
    std::string best = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>SignedIn</key><true/>)"
                       R"(<key>Scores</key><dict><key>com.example.glintor.classic</key><integer>48215</integer></dict>)"
                       R"(</dict></plist>)";
    best.resize(1100 * 1024, ' ');  // past 1 MB
    std::ofstream(path, std::ios::binary) << best;

    // The sign-in screen's "Sign In", just below the centre of the phone's screen.
    session.tap(10, {session.center().x, session.center().y - 7});
    ASSERT_EQ(session.run(30), 0);
    EXPECT_EQ(textOf(data.file("stderr.txt")), "LeaderboardService: cannot read '" + path +
                                                   "' (larger than 1048576 bytes); kept as '" + kept +
                                                   "', starting afresh\n");
    EXPECT_TRUE(textOf(kept) == best) << "the player's file, whole";
    EXPECT_TRUE(platform::LeaderboardService(data.path()).isAuthenticated()) << "the fresh leaderboard, signed in";
}

using case_name::PrintTo;

/// The files the game reads at launch from its data directory, each with its reader.
const std::pair<std::string, std::string> kLaunchFiles[] = {
    {"UserDefaults.plist", "UserDefaults"},
    {platform::LeaderboardService::kFileName, "LeaderboardService"},
    {platform::LocalStoreService::kFileName, "LocalStoreService"},
    {platform::ServiceSettings::kFileName, "ServiceSettings"},
};

/// One launch: what stands for a file, or for the data directory when file is empty.
struct Row {
    std::string name;
    UnusablePath unusable;
    std::string file;
    std::string reader;  ///< who reads the file
    bool fullDisk = false;
};

/// The exit status of a run that found no way to make a full disk.
constexpr int kNoFullDisk = 97;

/// Shell words that run the program in a private mount namespace where directory is a
/// 16 KiB file system already full; the run exits with kNoFullDisk when it cannot be mounted
/// (and unshare says why when there is no such namespace).
std::string onAFullDisk(const std::string& directory) {
    return "unshare --mount --propagation private sh -c 'mount -t tmpfs -o size=16k tmpfs \"" + directory + "\" || exit " +
           std::to_string(kNoFullDisk) + "; dd if=/dev/zero of=\"" + directory +
           "/fill\" bs=4k count=8 2>/dev/null; exec \"$0\" \"$@\"' ";
}

std::vector<Row> rows() {
    std::vector<Row> table;
    for (const auto& [file, reader] : kLaunchFiles)
        for (const UnusablePath& unusable : kUnusableFiles)
            table.push_back({unusable::testName(unusable.kind) + "As" + reader, unusable, file, reader});
    for (const UnusablePath& unusable : kUnusableDirectories)
        table.push_back({"DataDirectory" + unusable::testName(unusable.kind), unusable, {}, {}});
    table.push_back({"DataDirectoryOnAFullDisk", {"full disk", "No space left on device", unusable::directory}, {}, {}, true});
    return table;
}

class UnusableDataE2ETest : public ::testing::TestWithParam<Row> {};

TEST_P(UnusableDataE2ETest, TheGameLaunchesAndExitsCleanlyWithOneClearLine) {
    const Row& row = GetParam();
    TemporaryDirectory scratch;
    std::string directory = scratch.file("data");
    if (row.file.empty()) {
        directory = row.unusable.at(directory);
        ASSERT_FALSE(directory.empty());
    } else {
        ASSERT_TRUE(unusable::directory(directory));
        ASSERT_TRUE(row.unusable.make(directory + "/" + row.file));
    }
    const std::string prefix = row.fullDisk                  ? onAFullDisk(directory)
                               : row.unusable.needsPermissions ? kWithoutPermissionOverride
                                                              : "";
    const std::string log = scratch.file("stderr.txt");
    const int status = launch(directory, log, prefix);
    const std::string text = textOf(log);
    if (row.fullDisk && (status == kNoFullDisk || text.starts_with("unshare: ")))
        GTEST_SKIP() << "no private mount of a small file system here: " << text;
    EXPECT_EQ(status, 0) << text;
    const std::string line =
        row.file.empty()
            ? "AppController: the data directory '" + directory + "' cannot be used (" + row.unusable.reason +
                  "); settings, scores and games will not be kept\n"
            : refusedLine(row.reader, directory, row.file, row.unusable.reason) + "\n";
    if (row.file.empty())
        EXPECT_EQ(text, line) << "one line, which covers every file in the directory";
    else
        EXPECT_NE(text.find(line), std::string::npos) << "no line\n" << line << "in\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, UnusableDataE2ETest, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return info.param.name; });

/// One launch: a hostile list as a file the game reads at launch.
struct HostileRow {
    std::string name;
    std::function<std::vector<uint8_t>()> make;  ///< the list, made only for its own launch
    std::string reason;                          ///< why the reader refuses it; empty: it is read
    std::string file;
    std::string reader;
    bool repeatsAKey = false;  ///< read, with one line naming the key it repeats, whose last value is kept
};

std::vector<HostileRow> hostileRows() {
    std::vector<HostileRow> table;
    for (const auto& [file, reader] : kLaunchFiles) {
        table.push_back({"DeepListAs" + reader, [] { return plisttest::deepList(300); }, "nesting deeper than 256", file,
                         reader});
        table.push_back({"SharedReferencesAs" + reader, [] { return plisttest::sharedList(24); }, "more than 65536 values", file,
                         reader});
    }
    // Each list aimed at a reader's or a writer's costs, as the settings, which are written
    // back at launch, and as the scores.
    for (const plisttest::HostileList& list : plisttest::hostileDataLists())
        for (const auto& [file, reader] : {kLaunchFiles[0], kLaunchFiles[1]})
            table.push_back({list.name + "As" + reader, list.make, list.refusal, file, reader, list.repeatsAKey});
    return table;
}

class HostileDataE2ETest : public ::testing::TestWithParam<HostileRow> {};

// A list made to crash or exhaust its reader, put by a hostile disk in place of a file read at
// launch, on no more stack than a launch that reads nothing of the kind takes (2 MB): the reader
// refuses it and says so in the launch's one line, or, within every limit, reads it and says
// nothing but, where a key repeats, the one line naming it.
TEST_P(HostileDataE2ETest, TheGameLaunchesAndExitsCleanlyWithAtMostOneLine) {
    const HostileRow& row = GetParam();
    TemporaryDirectory data;
    const std::string path = data.file(row.file), log = data.file("stderr.txt");
    const std::vector<uint8_t> list = row.make();
    ASSERT_TRUE(writeBytes(path, list));
    EXPECT_EQ(launch(data.path(), log, "sh -c 'ulimit -s 2048 && exec \"$0\" \"$@\"' ", 5), 0) << textOf(log);
    if (row.reason.empty()) {
        const std::string text = textOf(log);
        EXPECT_EQ(text.find("cannot read"), std::string::npos) << text;
        if (row.repeatsAKey)
            EXPECT_EQ(text.find(row.reader + ": in '" + path + "', the key "), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), row.repeatsAKey ? 1 : 0) << text;
        return;
    }
    EXPECT_EQ(textOf(log), refusedLine(row.reader, data.path(), row.file, row.reason) + "\n");
    EXPECT_EQ(bytesOf(refusedBytesAt(data.path(), row.file)), list);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileDataE2ETest, ::testing::ValuesIn(hostileRows()),
                         [](const auto& info) { return info.param.name; });

class HostileEverywhereE2ETest : public ::testing::TestWithParam<plisttest::NamedList> {};

// The same list as every file read at launch: each reader says its own file's fault in its one
// line (those larger than any data file are not read), and the launch says nothing else.
TEST_P(HostileEverywhereE2ETest, EachLaunchFileCostsOneLine) {
    const std::vector<uint8_t> list = GetParam().make();
    const std::string reason =
        plisttest::refusalOf(GetParam(), list, platform::kMaxStoredDictionaryBytes);
    TemporaryDirectory data;
    std::vector<std::string> expected;
    for (const auto& [file, reader] : kLaunchFiles) {
        const std::string path = data.file(file);
        ASSERT_TRUE(writeBytes(path, list));
        expected.push_back(refusedLine(reader, data.path(), file, reason));
    }
    const std::string log = data.file("stderr.txt");
    EXPECT_EQ(launch(data.path(), log, {}, 5), 0) << textOf(log);
    std::vector<std::string> lines;
    std::istringstream text(textOf(log));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    for (const auto& [file, reader] : kLaunchFiles) EXPECT_EQ(bytesOf(refusedBytesAt(data.path(), file)), list) << file;
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileEverywhereE2ETest, ::testing::ValuesIn(plisttest::outlandishLists()),
                         [](const auto& info) { return info.param.name; });

// Every file read at launch with a key repeated and something of it mended (a list that is no
// list, scores that are no dictionary, a setting that is no text, a product the store cannot
// sell, a sharing service that does not exist): each says it all in one line naming it, at every
// launch, and the launch says nothing else: the store and the sharing service that start with it
// take the settings' values mended.
TEST(DataDirectoryE2ETest, EachLaunchFileMendedCostsOneLineAtEachLaunch) {
    const std::map<std::string, std::string> bodies = {
        {"UserDefaults.plist", "<key>Music</key><false/><key>Music</key><true/>"},
        {platform::LeaderboardService::kFileName,
         "<key>Scores</key><dict/><key>SignedIn</key><true/><key>Scores</key><integer>70</integer>"},
        {platform::LocalStoreService::kFileName,
         "<key>Owned</key><string>x</string><key>Owned</key><string>y</string><key>Unfinished</key><integer>1</integer>"},
        {platform::ServiceSettings::kFileName,
         "<key>SocialPageAddress</key><string>https://a.example.com/</string><key>SocialPageAddress</key><integer>3</integer>"
         "<key>StoreProducts</key><dict>"
         "<key>ad</key><dict><key>Price</key><real>0.99</real><key>PriceLocale</key><string>en_US</string></dict>"
         "<key>gems</key><dict><key>Price</key><integer>-1</integer><key>PriceLocale</key><string>en_US</string></dict>"
         "</dict><key>SocialServices</key><dict><key>Available</key><array><string>Myspace</string></array></dict>"},
    };
    // What the settings' one line says beside the key repeated.
    const std::string settingsMends[] = {"'SocialPageAddress' is not a string",
                                         "StoreProducts 1 needs a plain identifier, a price and a price locale, left out",
                                         "SocialServices.Available 0 names no service, left out"};
    TemporaryDirectory data;
    for (const auto& [file, body] : bodies) std::ofstream(data.file(file)) << "<plist><dict>" << body << "</dict></plist>";
    const std::string log = data.file("stderr.txt");
    for (const int launched : {1, 2}) {
        SCOPED_TRACE(launched);
        ASSERT_EQ(launch(data.path(), log, {}, 5), 0) << textOf(log);
        std::map<std::string, int> linesOf;
        std::istringstream text(textOf(log));
        for (std::string line; std::getline(text, line);) {
            const auto named = std::find_if(std::begin(kLaunchFiles), std::end(kLaunchFiles), [&](const auto& launchFile) {
                return line.starts_with(launchFile.second + ": in '" + data.file(launchFile.first) + "', ");
            });
            if (named == std::end(kLaunchFiles)) {
                ADD_FAILURE() << "a line of no launch file: " << line;
                continue;
            }
            ++linesOf[named->first];
            EXPECT_NE(line.find("is repeated in its dictionary"), std::string::npos) << line;
            if (named->first == platform::ServiceSettings::kFileName)
                for (const std::string& mend : settingsMends) EXPECT_NE(line.find(mend), std::string::npos) << mend;
        }
        for (const auto& [file, body] : bodies) EXPECT_LE(linesOf[file], 1) << file << ":\n" << textOf(log);
        // The settings and the scores may be written back at the first launch, mended; the store
        // and the overrides are not.
        if (launched == 1)
            for (const auto& [file, body] : bodies) EXPECT_EQ(linesOf[file], 1) << file << ":\n" << textOf(log);
        EXPECT_EQ(linesOf[platform::LocalStoreService::kFileName], 1) << textOf(log);
        EXPECT_EQ(linesOf[platform::ServiceSettings::kFileName], 1) << textOf(log);
    }
}

}  // namespace
