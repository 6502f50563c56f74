#pragma once
// Python's plistlib (/usr/bin/python3, run by tests/support/plistlib_oracle.py) as a second
// reader and writer of binary lists, and the canonical text both sides print of a list, so
// that what plistlib reads and what we read compare as two strings.

// STD
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Glintor
#include "platform/PropertyList.h"
#include "platform/plist/Utf8Text.h"
#include "tests/support/Paths.h"

namespace plisttest {

/// The canonical text of a list, as plistlib_oracle.py prints plistlib's reading of one.
inline std::string canonicalText(const platform::PropertyList& list) {
    using Kind = platform::PropertyList::Kind;
    const auto text = [](std::string_view utf8) {
        std::string out = "\"";
        while (!utf8.empty()) {
            const uint32_t code = platform::plist::takeCodePoint(utf8);
            if (code >= ' ' && code <= '~' && code != '"' && code != '\\') {
                out.push_back(char(code));
            } else {
                char escaped[16];
                std::snprintf(escaped, sizeof escaped, "\\u{%x}", code);
                out += escaped;
            }
        }
        return out + "\"";
    };
    const auto hex = [](const uint8_t* bytes, size_t size) {
        std::string out;
        char digits[3];
        for (size_t i = 0; i < size; ++i) out.append(digits, size_t(std::snprintf(digits, sizeof digits, "%02x", bytes[i])));
        return out;
    };
    switch (list.kind()) {
    case Kind::Dictionary: {
        std::string out = "{";
        for (const std::string& key : list.keys()) out += (out.size() > 1 ? "," : "") + text(key) + ":" + canonicalText(list[key]);
        return out + "}";
    }
    case Kind::Array: {
        std::string out = "[";
        for (size_t i = 0; i < list.size(); ++i) out += (i > 0 ? "," : "") + canonicalText(list[i]);
        return out + "]";
    }
    case Kind::String: return text(list.asString());
    case Kind::Integer: return list.asString();
    case Kind::Boolean: return list.asBool() ? "true" : "false";
    case Kind::Real: {
        uint8_t bytes[8];
        const auto bits = std::bit_cast<uint64_t>(list.asReal());
        for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(bits >> (56 - 8 * i));
        return "real:" + hex(bytes, 8);
    }
    case Kind::Data: return "data:" + hex(list.asData().data(), list.asData().size());
    case Kind::Date: {
        // Whole microseconds since 2001, to the nearest, as plistlib reads a date.
        const double microseconds = std::nearbyint((list.asDate() - 978307200.0) * 1e6);
        return "date:" + std::to_string(int64_t(microseconds));
    }
    case Kind::None: break;
    }
    return "none";
}

/// What a command prints on its standard output.
inline std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    pclose(pipe);
    return output;
}

/// plistlib_oracle.py run with arguments, each quoted; its lines.
inline std::vector<std::string> plistlibOracle(const std::vector<std::string>& arguments) {
    const std::filesystem::path script =
        std::filesystem::path(glintorResourceDir()).parent_path() / "tests/support/plistlib_oracle.py";
    std::string command = "/usr/bin/python3 '" + script.string() + "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    std::istringstream output(outputOf(command));
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    return lines;
}

/// plistlib's table of lists written into directory as <name>.plist, and the canonical text of
/// each as plistlib reads it back, by name.
inline std::map<std::string, std::string> listsPlistlibWrites(const std::string& directory) {
    std::map<std::string, std::string> lists;
    for (const std::string& line : plistlibOracle({"write", directory})) {
        const size_t space = line.find(' ');
        lists[line.substr(0, space)] = line.substr(space + 1);
    }
    return lists;
}

/// The canonical text of each file as plistlib reads it, or "refused: <why>", in order.
inline std::vector<std::string> plistlibReads(const std::vector<std::string>& paths) {
    std::vector<std::string> arguments = {"read"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    return plistlibOracle(arguments);
}

}  // namespace plisttest
