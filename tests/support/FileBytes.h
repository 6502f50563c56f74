#pragma once
// A file's bytes, written whole or read whole, for tests that place a file and look at what
// became of it.

// STD
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

/// Replaces the file at path with bytes.
inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// The bytes of the file at path; empty when it cannot be read.
inline std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
