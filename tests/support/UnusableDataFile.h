#pragma once
// What the tests of a reader of a data file check: whatever stands for the file or for the
// whole data directory (tests/support/UnusablePaths.h), and whatever list a hostile disk puts
// in the file, the reader starts afresh with one line naming itself and the file instead of
// ending the program or saying it twice.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Test support
#include "tests/support/HandWrittenBinaryList.h"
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

/// A file a hostile disk can hold in place of a data file.
struct HostileList {
    const char* kind;
    std::vector<uint8_t> bytes;
    /// The reason the one line about it gives; null for a list of another kind than the reader's.
    const char* reason;
};

inline std::vector<uint8_t> bytesOfText(const std::string& text) { return {text.begin(), text.end()}; }

/// Each kind of list the property-list reader refuses, and one it reads that holds no dictionary.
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
    };
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// For each hostile list as the file fileName of a fresh data directory, calls start(directory),
/// which reads it there and checks the fresh state; expects exactly one line, from reader,
/// naming the file and, for a refused list, why.
template <class Start>
void expectOneLineForEachHostileDataFile(const std::string& fileName, const std::string& reader, Start start) {
    for (const HostileList& hostile : hostileLists()) {
        SCOPED_TRACE(hostile.kind);
        TemporaryDirectory directory;
        writeBytes(directory.file(fileName), hostile.bytes);
        testing::internal::CaptureStderr();
        start(directory.path());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_TRUE(log.starts_with(reader + ": ")) << log;
        EXPECT_NE(log.find("'" + directory.file(fileName) + "'"), std::string::npos) << log;
        if (hostile.reason) EXPECT_NE(log.find("(" + std::string(hostile.reason) + ")"), std::string::npos) << log;
    }
}
