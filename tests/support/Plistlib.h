#pragma once
// Python's plistlib (python3, Debian's), run on lists as files: what it reads of each, in the
// lines of ListCanonicalForm.h, and the XML it writes of each. The tools that make the game's
// data read and write lists with it, so our reader and writer are held to what it does.

// STD
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Test support
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryDirectory.h"

namespace plisttest {

// Reads each file <i> of a directory; writes <i>.out: its canonical form or "refused", in
// "forms" mode; the XML plistlib writes of it (keys in its order) or nothing, in "xml" mode.
inline constexpr const char* kPlistlibScript = R"(import datetime, plistlib, struct, sys

def form(v, out):
    if isinstance(v, dict):
        out.append('dict %d' % len(v))
        for k, x in v.items():
            out.append('key ' + k.encode('utf-8').hex())
            form(x, out)
    elif isinstance(v, list):
        out.append('array %d' % len(v))
        for x in v:
            form(x, out)
    elif isinstance(v, str):
        out.append('string ' + v.encode('utf-8').hex())
    elif isinstance(v, bool):
        out.append('true' if v else 'false')
    elif isinstance(v, int):
        out.append('integer %d' % v)
    elif isinstance(v, float):
        out.append('real nan' if v != v else 'real ' + struct.pack('>d', v).hex())
    elif isinstance(v, bytes):
        out.append('data ' + v.hex())
    elif isinstance(v, datetime.datetime):
        out.append('date ' + struct.pack('>d', (v - datetime.datetime(2001, 1, 1)).total_seconds()).hex())

mode, directory, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
for i in range(count):
    with open('%s/%d' % (directory, i), 'rb') as f:
        data = f.read()
    try:
        value = plistlib.loads(data)
        if mode == 'forms':
            lines = []
            form(value, lines)
            result = ('\n'.join(lines) + '\n').encode()
        else:
            result = plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=False)
    except Exception:
        result = b'refused\n' if mode == 'forms' else b''
    with open('%s/%d.out' % (directory, i), 'wb') as f:
        f.write(result)
)";

/// What plistlib makes of each list, in mode "forms" or "xml"; empty when python3 cannot run.
inline std::vector<std::string> runPlistlib(const std::string& mode, const std::vector<std::vector<uint8_t>>& lists) {
    TemporaryDirectory directory;
    // Not named plistlib.py, which would hide the module it imports.
    std::ofstream(directory.file("list_forms.py")) << kPlistlibScript;
    for (size_t i = 0; i < lists.size(); ++i) writeBytes(directory.file(std::to_string(i)), lists[i]);
    const std::string command = "python3 '" + directory.file("list_forms.py") + "' " + mode + " '" + directory.path() +
                                "' " + std::to_string(lists.size());
    if (std::system(command.c_str()) != 0) return {};
    std::vector<std::string> results;
    for (size_t i = 0; i < lists.size(); ++i) {
        const std::vector<uint8_t> result = bytesOf(directory.file(std::to_string(i) + ".out"));
        results.emplace_back(result.begin(), result.end());
    }
    return results;
}

/// Each list as plistlib reads it, in canonical form, or "refused\n".
inline std::vector<std::string> plistlibForms(const std::vector<std::vector<uint8_t>>& lists) {
    return runPlistlib("forms", lists);
}

/// The XML plistlib writes of each list it reads (keys in file order), or "" when it cannot.
inline std::vector<std::string> plistlibXml(const std::vector<std::vector<uint8_t>>& lists) {
    return runPlistlib("xml", lists);
}

}  // namespace plisttest
