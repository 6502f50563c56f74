// Stored settings: a settings file as found on disk, every typed read, a write and a reload.

// STD
#include <vector>

// Platform
#include "platform/UserDefaults.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    fuzzWriteFile("UserDefaults.plist", data, size);
    platform::UserDefaults::setDirectory(fuzzDirectory());  // reloads from the file just written
    platform::UserDefaults& defaults = platform::UserDefaults::shared();
    const platform::PropertyList list = platform::PropertyList::fromFile(fuzzDirectory() + "/UserDefaults.plist");
    std::vector<std::string> keys = list.keys();
    keys.push_back("absent");
    for (const std::string& key : keys) {
        (void)defaults.boolForKey(key);
        (void)defaults.integerForKey(key);
        (void)defaults.doubleForKey(key);
        (void)defaults.stringForKey(key);
        (void)defaults.dataForKey(key);
        (void)defaults.objectForKey(key);
    }
    defaults.setInteger(int64_t(size), "fuzzed");
    if (!list.keys().empty()) defaults.removeObjectForKey(list.keys().front());
    platform::UserDefaults::setDirectory(fuzzDirectory());
    (void)platform::UserDefaults::shared().integerForKey("fuzzed");
    return 0;
}
