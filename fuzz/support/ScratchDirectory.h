#pragma once
// A fuzz target's private directory in the temporary directory, made with the error-code
// calls: a target that cannot have one stops with a line saying why, not an exception.

// STD
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

/// Makes (with its missing parents) and answers the temporary directory's name/subdirectory.
inline std::filesystem::path makeScratchDirectory(const std::string& name, const std::string& subdirectory = {}) {
    std::error_code error;
    std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    if (!error) directory /= name;
    if (!error) std::filesystem::create_directories(subdirectory.empty() ? directory : directory / subdirectory, error);
    if (error) {
        std::fprintf(stderr, "fuzz: no scratch directory '%s': %s\n", directory.c_str(), error.message().c_str());
        std::exit(1);
    }
    return directory;
}
