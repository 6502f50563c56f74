// Writes the lists at a read's limits (depth, values, held bytes) and at a fuzz target's longest
// input into the list targets' seed corpora, as fuzz/corpus/TARGET/limit_NAME.{bin,xml}: for each
// list target, the lists of the forms it reads that fit its -max_len (fuzz/options/TARGET). Each
// is read whole at the limit or refused just past it. scripts/fuzz --time runs a target once over
// its seeds, these the slowest, which is what its per-input time limit is set from.
//
// Usage: write_limit_lists FUZZ_DIR   (the checkout's fuzz/)

// STD
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Test support
#include "tests/support/HandWrittenBinaryList.h"
#include "tests/support/HostileLists.h"

namespace {

using plisttest::arrayObject;
using plisttest::asciiObject;
using plisttest::binaryList;
using plisttest::containerObject;
using plisttest::repeated;

struct LimitList {
    std::string name;
    bool xml;
    std::function<std::vector<uint8_t>()> make;
};

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

/// XML text of body in the wrapper, padded to at most length bytes by as many copies of unit
/// as fit after head.
std::vector<uint8_t> xmlFilledTo(size_t length, const std::string& head, const std::string& unit, const std::string& tail) {
    const std::string open = "<?xml version=\"1.0\"?><plist version=\"1.0\">" + head, close = tail + "</plist>";
    return bytesOf(open + repeated(unit, (length - open.size() - close.size()) / unit.size()) + close);
}

/// levels arrays nested, the innermost holding true: read at 257 (256 below the top).
std::string nestedXml(size_t levels) {
    return "<plist>" + repeated("<array>", levels) + "<true/>" + repeated("</array>", levels) + "</plist>";
}

/// An array holding one dictionary copies times, whose entries are the one key "k" with true:
/// each copy is read, and its entries merged into one holding the last value, again.
std::vector<uint8_t> sharedRepeatedKeys(uint64_t copies, uint64_t entries) {
    std::vector<uint64_t> references(entries, 2);
    references.insert(references.end(), entries, 3);
    return binaryList({arrayObject(std::vector<uint64_t>(copies, 1), 2), containerObject(0xD, entries, references, 2),
                       asciiObject("k"), {0x09}},
                      2, 2);
}

std::vector<uint8_t> hostileListNamed(const std::string& name) {
    for (const plisttest::HostileList& list : plisttest::hostileDataLists())
        if (list.name == name) return list.make();
    std::fprintf(stderr, "no hostile list %s\n", name.c_str());
    std::exit(1);
}

/// Every list, for lists of at most maxLength bytes (an XML list's length, filled to it).
std::vector<LimitList> limitLists(size_t maxLength) {
    std::vector<LimitList> lists = {
        // Depth: 256 levels below the top read, 257 refused.
        {"depth_256", false, [] { return plisttest::deepList(256); }},
        {"depth_257", false, [] { return plisttest::deepList(257); }},
        {"depth_256", true, [] { return bytesOf(nestedXml(256)); }},
        {"depth_257", true, [] { return bytesOf(nestedXml(257)); }},
        // Values: 65,535 read through sharing, 65,551 refused; a dictionary and its one repeated
        // key read again for every holder.
        {"values_65535_shared", false, [] { return plisttest::sharedList(16); }},
        {"values_65551_shared", false, [] { return plisttest::sharedList(17); }},
        {"repeated_key_shared", false, [] { return sharedRepeatedKeys(255, 127); }},
        {"wide_array", false, [] { return plisttest::wideList(65534); }},
        // Held bytes: a CJK string shared just within 16 MB once read, and just past it.
        {"held_near_the_limit", false, [] { return hostileListNamed("CjkStringHeldNearTheLimit"); }},
        {"held_past_the_limit", false, [] { return hostileListNamed("CjkStringHeldPastTheLimit"); }},
    };
    // XML at the longest input: no more values or text fit than these.
    const std::vector<LimitList> longest = {
        {"longest_trues", true, [=] { return xmlFilledTo(maxLength, "<array>", "<true/>", "</array>"); }},
        {"longest_repeated_key", true, [=] { return xmlFilledTo(maxLength, "<dict>", "<key>k</key><true/>", "</dict>"); }},
        {"longest_attributes", true,
         [=] {
             std::string attributes;
             for (int i = 0; attributes.size() + 64 < maxLength; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
             return bytesOf("<plist" + attributes + "><dict/></plist>");
         }},
        {"longest_open_elements", true, [=] { return xmlFilledTo(maxLength, "<string>", "<a>", ""); }},
        {"longest_references", true, [=] { return xmlFilledTo(maxLength, "<string>", "&#x4E00;", "</string>"); }},
        {"longest_data", true, [=] { return xmlFilledTo(maxLength, "<data>", "AAAA", "</data>"); }},
    };
    lists.insert(lists.end(), longest.begin(), longest.end());
    return lists;
}

/// The -max_len of a target's options; 0 when it has none.
size_t maxLengthOf(const std::string& fuzzDirectory, const std::string& target) {
    std::ifstream options(fuzzDirectory + "/options/" + target);
    for (std::string line; std::getline(options, line);)
        if (line.rfind("-max_len=", 0) == 0) return std::stoul(line.substr(9));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FUZZ_DIR\n", argv[0]);
        return 2;
    }
    const std::string fuzz = argv[1];
    // Each list target and the forms it reads.
    const struct {
        const char* name;
        bool binary, xml;
    } targets[] = {
        {"binary_list_reader", true, false},
        {"binary_list_writer", true, true},
        {"xml_list_reader", false, true},
        {"property_list", true, true},
    };
    for (const auto& target : targets) {
        const size_t maxLength = maxLengthOf(fuzz, target.name);
        if (maxLength == 0) {
            std::fprintf(stderr, "%s: no -max_len in %s/options/%s\n", argv[0], fuzz.c_str(), target.name);
            return 1;
        }
        for (const LimitList& list : limitLists(maxLength)) {
            if (list.xml ? !target.xml : !target.binary) continue;
            const std::vector<uint8_t> bytes = list.make();
            if (bytes.size() > maxLength) continue;
            const std::string path = fuzz + "/corpus/" + target.name + "/limit_" + list.name + (list.xml ? ".xml" : ".bin");
            std::ofstream file(path, std::ios::binary);
            if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
                return 1;
            }
            std::printf("%s\t%zu\n", path.c_str(), bytes.size());
        }
    }
    return 0;
}
