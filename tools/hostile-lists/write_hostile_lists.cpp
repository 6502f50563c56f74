// Writes each hostile list of tests/support/HostileLists.h to DIR/<name>.plist and prints one
// line a list: its name, a tab, and why the game refuses it ("read" when it reads it), for
// scripts/profile-data-files.
//
// Usage: write_hostile_lists DIR

// STD
#include <cstdio>
#include <fstream>

// Test support
#include "tests/support/HostileLists.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    for (const plisttest::HostileList& list : plisttest::hostileDataLists()) {
        const std::vector<uint8_t> bytes = list.make();
        std::ofstream file(std::string(argv[1]) + "/" + list.name + ".plist", std::ios::binary);
        if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], list.name.c_str());
            return 1;
        }
        std::printf("%s\t%s\n", list.name.c_str(), list.refusal.empty() ? "read" : list.refusal.c_str());
    }
    return 0;
}
