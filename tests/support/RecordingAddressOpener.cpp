#include "tests/support/RecordingAddressOpener.h"

// STD
#include <filesystem>
#include <fstream>
#include <sstream>

// POSIX
#include <sys/stat.h>

// Platform
#include "platform/services/AddressOpener.h"

// Test support
#include "tests/support/TemporaryDirectory.h"

RecordingAddressOpener::RecordingAddressOpener(const TemporaryDirectory& directory)
    : _pipe(directory.file("opener.pipe")) {
    mkfifo(_pipe.c_str(), 0600);
    const std::string script = directory.file("opener");
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << _pipe << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    platform::setAddressOpenerProgram(script);
}

std::string RecordingAddressOpener::nextRecord() const {
    // Opening a pipe waits for its writer, and reading it waits for the writer to close it.
    std::ifstream pipe(_pipe);
    std::ostringstream text;
    text << pipe.rdbuf();
    return text.str();
}
