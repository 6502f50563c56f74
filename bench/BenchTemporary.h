#pragma once
// Where benchmarks keep their files: name in the temporary directory. A TMPDIR that is no
// directory falls back to /tmp instead of throwing out of the benchmark.

// STD
#include <filesystem>
#include <string>
#include <system_error>

inline std::filesystem::path benchTemporaryPath(const std::string& name) {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    return (error ? std::filesystem::path("/tmp") : directory) / name;
}
