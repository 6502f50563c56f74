/*
 * Creates a uniquely named directory under the system temporary folder and removes its whole tree
 * on destruction.
 */
#include "tests/support/TemporaryDirectory.h"

// STD
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glintor-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the path it created.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("TemporaryDirectory: mkdtemp failed for " + pattern);
    _path = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;  // a test that already removed it is fine
    std::filesystem::remove_all(_path, ignored);
}
