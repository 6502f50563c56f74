#pragma once
// What the tests of a reader of a data file check: whatever stands for the file or for the
// whole data directory (tests/support/UnusablePaths.h), and whatever list a hostile disk puts
// in the file, the reader starts afresh with one line naming itself and the file instead of
// ending the program or saying it twice; what it refused is kept aside under the name the
// line gives, or, for a file the game never writes, left as it was.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// POSIX
#include <sys/stat.h>

// Test support
#include "tests/support/FileBytes.h"
#include "tests/support/HandWrittenBinaryList.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusablePaths.h"

/// A data file as the tests of its reader see it.
struct DataFile {
    std::string name;    ///< in the data directory
    std::string reader;  ///< the prefix of its one line
    /// The name beside it that a refused file is kept under; empty for a file the game never
    /// writes, which is left in place.
    std::string keptName;
};

/// For each unusable kind, as the file and as the data directory, calls start(directory),
/// which makes the service there and checks its fresh state; expects one line
/// "<reader>: cannot read '<directory>/<name>' (…" from it (none for an empty directory). The
/// entry that stood for the file is kept aside under its kept name and the line says so;
/// inside an unusable directory no entry can be reached, and the line keeps nothing.
template <class Start>
void expectAFreshStartForEachUnusableDataFile(const DataFile& file, Start start) {
    for (const UnusablePath& unusable : kUnusableFiles) {
        for (const bool wholeDirectory : {false, true}) {
            SCOPED_TRACE(std::string(unusable.kind) + (wholeDirectory ? " as the data directory" : " as the file"));
            TemporaryDirectory scratch;
            const std::string directory = wholeDirectory ? scratch.file("data") : scratch.path();
            const std::string path = directory + "/" + file.name, kept = directory + "/" + file.keptName;
            ASSERT_TRUE(unusable.make(wholeDirectory ? directory : path));
            struct stat before {}, after {};
            lstat(path.c_str(), &before);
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
            EXPECT_NE(log.find(file.reader + ": cannot read '" + path + "' ("), std::string::npos) << log;
            if (wholeDirectory) {
                EXPECT_EQ(log.find("; kept as '"), std::string::npos) << log;
                EXPECT_EQ(log.find("; left in place"), std::string::npos) << log;
                continue;
            }
            EXPECT_NE(log.find("; kept as '" + kept + "', "), std::string::npos) << log;
            ASSERT_EQ(lstat(kept.c_str(), &after), 0) << kept;
            EXPECT_EQ(after.st_ino, before.st_ino) << "the entry itself is moved, not what it leads to";
            EXPECT_NE(lstat(path.c_str(), &after), 0) << path;
        }
    }
}

/// Writes list (the text of a list) as the file in a data directory and, at each of two launches,
/// calls start(directory), which makes the service there and checks what it read; expects the
/// file's one line "<reader>: in '<directory>/<name>', <mends>" each time: a read mends nothing
/// on disk, so the next launch says the same.
template <class Start>
void expectOneMendedLineAtEachLaunch(const DataFile& file, const std::string& list, const std::string& mends, Start start) {
    TemporaryDirectory directory;
    ASSERT_TRUE(writeBytes(directory.file(file.name), std::vector<uint8_t>(list.begin(), list.end())));
    for (const int launch : {1, 2}) {
        SCOPED_TRACE(launch);
        testing::internal::CaptureStderr();
        start(directory.path());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), file.reader + ": in '" + directory.file(file.name) + "', " + mends + "\n");
    }
}

/// A file a hostile disk can hold in place of a data file.
struct HostileList {
    const char* kind;
    std::vector<uint8_t> bytes;
    /// The reason the one line about it gives; null for a list of another kind than the reader's.
    const char* reason;
};

inline std::vector<uint8_t> bytesOfText(const std::string& text) { return {text.begin(), text.end()}; }

/// Each kind of list the property-list reader refuses, and two it reads that hold no dictionary:
/// one of them repeats a key, which the refusal of the list for its kind leaves unsaid.
inline std::vector<HostileList> hostileLists() {
    using namespace plisttest;
    std::string deepXml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 300; ++i) deepXml += "<array>";
    for (int i = 0; i < 300; ++i) deepXml += "</array>";
    deepXml += "</plist>";
    return {
        {"a binary list 300 levels deep", deepList(300), "nesting deeper than 256"},
        {"an XML list 300 levels deep", bytesOfText(deepXml), "nesting deeper than 256"},
        {"a binary list of 24 levels of shared references", sharedList(24), "more than 65536 values"},
        {"a binary list of one CJK string held 32768 times", sharedCjkStringList(), "more than 16 MB once read"},
        {"a 64 KB binary list of CJK keys held 16380 times", sharedKeysList(), "more than 16 MB once read"},
        {"a binary list 300 levels deep, 9-byte references", deepList(300, {9, 4}), "a malformed binary list"},
        {"a binary list of 24 levels of shared references, 16-byte counts", sharedList(24, {1, 2, 16}), "a malformed binary list"},
        {"an XML list in UTF-16", {0xFE, 0xFF, 0x00, '<', 0x00, 'd', 0x00, 'i', 0x00, 'c', 0x00, 't', 0x00, '/', 0x00, '>'},
         "XML text in UTF-16 or UTF-32, not UTF-8"},
        {"a binary array that holds itself", binaryList({arrayObject({0}, 1)}), "an object refers to itself"},
        {"a string holding a NUL", binaryList({arrayObject({1}, 1), {0x53, 'a', 0x00, 'b'}}), "a string holds a NUL character"},
        {"half a list", bytesOfText("half a plist <dict><key>FixedColor"), "not a property list"},
        {"an empty file", {}, "empty"},
        {"an array", binaryList({arrayObject({1}, 1), {0x10, 0x07}}), nullptr},
        {"an array of a dictionary that repeats a key",
         binaryList({arrayObject({1}, 1), {0xD2, 0x02, 0x02, 0x03, 0x03}, {0x51, 'k'}, {0x10, 0x07}}), nullptr},
    };
}

/// Expects that the reader, whose line is log, kept the refused bytes under the file's kept
/// name in directory, or, for a file the game never writes, left them in place unsaid.
inline void expectRefusedBytesKept(const DataFile& file, const std::string& directory, const std::string& log,
                                   const std::vector<uint8_t>& bytes) {
    const std::string path = directory + "/" + file.name;
    if (file.keptName.empty()) {
        EXPECT_EQ(bytesOf(path), bytes) << "left in place";
        EXPECT_EQ(log.find("; kept as '"), std::string::npos) << log;
        return;
    }
    const std::string kept = directory + "/" + file.keptName;
    EXPECT_NE(log.find("; kept as '" + kept + "', "), std::string::npos) << log;
    EXPECT_EQ(bytesOf(kept), bytes) << "the refused bytes, whole";
}

/// For each hostile list as the file of a fresh data directory, calls start(directory), which
/// reads it there and checks the fresh state; expects exactly one line, from the reader,
/// naming the file, for a refused list why, and where the list was kept.
template <class Start>
void expectOneLineForEachHostileDataFile(const DataFile& file, Start start) {
    for (const HostileList& hostile : hostileLists()) {
        SCOPED_TRACE(hostile.kind);
        TemporaryDirectory directory;
        ASSERT_TRUE(writeBytes(directory.file(file.name), hostile.bytes));
        testing::internal::CaptureStderr();
        start(directory.path());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_TRUE(log.starts_with(file.reader + ": ")) << log;
        EXPECT_NE(log.find("'" + directory.file(file.name) + "'"), std::string::npos) << log;
        if (hostile.reason) EXPECT_NE(log.find("(" + std::string(hostile.reason) + ")"), std::string::npos) << log;
        expectRefusedBytesKept(file, directory.path(), log, hostile.bytes);
    }
}
