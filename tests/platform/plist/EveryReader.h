#pragma once
// What every reader at hand reads of a list: ours, Python's plistlib and libplist must each read
// it as the tree expected of it, compared in the lines of tests/support/ListCanonicalForm.h.

// STD
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "tests/support/LibplistCanonicalForm.h"
#include "tests/support/ListCanonicalForm.h"
#include "tests/support/PlistlibOracle.h"

namespace plisttest {

struct NamedTree {
    std::string name;
    platform::PropertyList list;
};

struct NamedBytes {
    std::string name;
    std::vector<uint8_t> bytes;
};

/// Our reading of bytes, expected to read.
inline platform::PropertyList readByUs(const std::vector<uint8_t>& bytes, const std::string& origin) {
    platform::PropertyList::ReadReport report;
    platform::PropertyList list = platform::PropertyList::fromMemory(bytes.data(), bytes.size(), origin, report);
    EXPECT_FALSE(list.isNone()) << origin << " (" << report.refusal << ")";
    return list;
}

/// Expects plistlib to read each list as its tree (trees in the lists' order).
inline void expectPlistlibReads(const std::vector<std::vector<uint8_t>>& lists, const std::vector<NamedTree>& trees) {
    const std::vector<std::string> plistlib = plistlibReads(lists);
    ASSERT_EQ(plistlib.size(), trees.size());
    for (size_t i = 0; i < trees.size(); ++i) EXPECT_EQ(plistlib[i], canonicalForm(trees[i].list)) << trees[i].name;
}

/// Expects libplist to read bytes as tree.
inline void expectLibplistReads(const std::vector<uint8_t>& bytes, const platform::PropertyList& tree) {
    const LibplistTree theirs = libplistRead(bytes);
    ASSERT_TRUE(theirs) << "libplist refuses the list";
    EXPECT_EQ(libplistForm(theirs.get(), libplistReaderOf(bytes)), canonicalForm(tree, Grain::Libplist));
}

/// Each list as we read it, expected to read as plistlib reads it.
inline std::vector<NamedTree> readAsPlistlibReads(const std::vector<NamedBytes>& lists) {
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<NamedTree> read;
    for (const NamedBytes& list : lists) {
        bytes.push_back(list.bytes);
        read.push_back({list.name, readByUs(list.bytes, list.name)});
    }
    expectPlistlibReads(bytes, read);
    return read;
}

/// Expects our reader, plistlib and libplist to read each list as its tree.
inline void expectEveryReaderReads(const std::vector<std::vector<uint8_t>>& lists, const std::vector<NamedTree>& trees) {
    for (size_t i = 0; i < trees.size(); ++i) {
        SCOPED_TRACE(trees[i].name);
        EXPECT_EQ(readByUs(lists[i], trees[i].name), trees[i].list);
        expectLibplistReads(lists[i], trees[i].list);
    }
    expectPlistlibReads(lists, trees);
}

/// Writes each list with our binary writer and expects every reader to read it back as the list.
inline void expectEveryReaderReadsWhatWeWrite(const std::vector<NamedTree>& lists) {
    std::vector<std::vector<uint8_t>> written;
    for (const NamedTree& tree : lists) written.push_back(tree.list.toBinary());
    expectEveryReaderReads(written, lists);
}

}  // namespace plisttest
