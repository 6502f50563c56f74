#pragma once
// What every reader at hand reads of a list our writer wrote: ours, Python's plistlib and
// libplist must each read the list itself back.

// STD
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LibplistTree.h"
#include "tests/support/PlistlibOracle.h"

namespace plisttest {

struct NamedTree {
    std::string name;
    platform::PropertyList list;
};

/// Our reading of bytes, expected to read.
inline platform::PropertyList readByUs(const std::vector<uint8_t>& bytes, const std::string& origin) {
    std::string refusal;
    platform::PropertyList list = platform::PropertyList::fromMemory(bytes.data(), bytes.size(), origin, refusal);
    EXPECT_FALSE(list.isNone()) << origin << " (" << refusal << ")";
    return list;
}

/// Writes each list with our writer into directory, as <name>.written.plist, and expects our
/// reader, plistlib and libplist to read each back as the list.
inline void expectEveryReaderReadsWhatWeWrite(const std::vector<NamedTree>& lists, const std::string& directory) {
    std::vector<std::string> paths;
    for (const NamedTree& tree : lists) {
        SCOPED_TRACE(tree.name);
        const std::vector<uint8_t> bytes = tree.list.toBinary();
        paths.push_back(directory + "/" + tree.name + ".written.plist");
        writeBytes(paths.back(), bytes);
        EXPECT_EQ(readByUs(bytes, tree.name), tree.list);
        const LibplistTree theirs = libplistRead(bytes);
        ASSERT_TRUE(theirs) << "libplist refuses what we wrote";
        EXPECT_EQ(differenceFrom(tree.list, theirs.get()), "");
    }
    const std::vector<std::string> plistlib = plistlibReads(paths);
    ASSERT_EQ(plistlib.size(), lists.size());
    for (size_t i = 0; i < lists.size(); ++i) EXPECT_EQ(plistlib[i], canonicalText(lists[i].list)) << lists[i].name;
}

}  // namespace plisttest
