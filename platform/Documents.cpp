/*
 * Keeps the chosen directory in a function-local static. The fallbacks come from the environment,
 * read on every call. documentsFilePath checks the name before joining it.
 */
#include "platform/Documents.h"

// STD
#include <cstdlib>

// Platform
#include "platform/Log.h"

namespace platform {

namespace {

std::string& chosenDirectory() {
    static std::string directory;
    return directory;
}

}  // namespace

std::string documentsDirectory() {
    if (!chosenDirectory().empty()) return chosenDirectory();
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls back to HOME.
    if (data && *data == '/') return std::string(data) + "/glintor";
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the path becomes relative to the working directory:
    // ./.local/share/glintor.
    return std::string(home && *home ? home : ".") + "/.local/share/glintor";
}

void setDocumentsDirectory(const std::string& directory) { chosenDirectory() = directory; }

std::string documentsFilePath(const std::string& name, const char* caller) {
    // Only the exact names "." and "..", and any '/', are refused; "..x" passes.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        logLine("%s: '%s' is not a plain file name in the documents directory", caller, name.c_str());
        return {};
    }
    return documentsDirectory() + "/" + name;
}

}  // namespace platform
