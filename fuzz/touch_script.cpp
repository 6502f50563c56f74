// The --script file of scripted touches.

// STD
#include <string>

// Platform
#include "platform/TouchScript.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto events = platform::parseTouchScript(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!events && error.empty()) __builtin_trap();  // every refusal says why
    return 0;
}
