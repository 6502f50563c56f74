#pragma once
// A file's bytes, written whole or read whole, for tests that place a file and look at what
// became of it.

// STD
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

/// Replaces the file at path with bytes. A failure names the path and the system's reason:
/// write ASSERT_TRUE(writeBytes(…)) so that a test stops where its fixture was not written,
/// not later at what the missing file did.
[[nodiscard]] inline testing::AssertionResult writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (file.fail())
        return testing::AssertionFailure() << "cannot write '" << path << "': " << (errno ? std::strerror(errno) : "unknown error");
    return testing::AssertionSuccess();
}

/// The bytes of the file at path; empty when it cannot be read.
inline std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
