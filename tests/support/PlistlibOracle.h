#pragma once
// Python's plistlib (Debian's /usr/bin/python3, running tests/support/plistlib_oracle.py) as a
// second reader and writer of lists, XML and binary. The tools that make the game's data read
// and write lists with it, so our readers and writer are held to what it reads of a list, in
// the lines of ListCanonicalForm.h, and read the XML it writes as it reads it.

// STD
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Test support
#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace plisttest {

/// Whether plistlib_oracle.py ran to its end with arguments (each free of quotes).
inline bool runPlistlibOracle(const std::string& arguments) {
    const std::filesystem::path script =
        std::filesystem::path(glintorResourceDir()).parent_path() / "tests/support/plistlib_oracle.py";
    return std::system(("/usr/bin/python3 '" + script.string() + "' " + arguments).c_str()) == 0;
}

/// plistlib_oracle.py's answer for each list in command "read" or "xml"; none when it cannot run.
inline std::vector<std::string> plistlibAnswers(const std::string& command, const std::vector<std::vector<uint8_t>>& lists) {
    const TemporaryDirectory directory;
    for (size_t i = 0; i < lists.size(); ++i)
        if (!writeBytes(directory.file(std::to_string(i)), lists[i])) return {};
    if (!runPlistlibOracle(command + " '" + directory.path() + "' " + std::to_string(lists.size()))) return {};
    std::vector<std::string> answers;
    for (size_t i = 0; i < lists.size(); ++i) {
        const std::vector<uint8_t> answer = bytesOf(directory.file(std::to_string(i) + ".out"));
        answers.emplace_back(answer.begin(), answer.end());
    }
    return answers;
}

/// Each list as plistlib reads it, in canonical form (Grain::Plistlib), or "refused\n".
inline std::vector<std::string> plistlibReads(const std::vector<std::vector<uint8_t>>& lists) {
    return plistlibAnswers("read", lists);
}

/// The XML plistlib writes of each list it reads (keys in the list's order), or "" where it cannot.
inline std::vector<std::string> plistlibWritesXml(const std::vector<std::vector<uint8_t>>& lists) {
    return plistlibAnswers("xml", lists);
}

/// The binary lists plistlib writes of its table of every kind, by name; none when it cannot run.
inline std::map<std::string, std::vector<uint8_t>> listsPlistlibWrites() {
    const TemporaryDirectory directory;
    std::map<std::string, std::vector<uint8_t>> lists;
    if (!runPlistlibOracle("write '" + directory.path() + "'")) return lists;
    for (const auto& file : std::filesystem::directory_iterator(directory.path()))
        lists[file.path().stem().string()] = bytesOf(file.path().string());
    return lists;
}

}  // namespace plisttest
