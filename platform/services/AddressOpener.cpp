/*
 * Opens web addresses by checking each one and then spawning an opener program with the address as
 * its one argument; the program name is shared state guarded by a mutex and copied out before each
 * spawn.
 */
#include "platform/services/AddressOpener.h"

// STD
#include <cctype>
#include <cerrno>
#include <mutex>
#include <thread>

// POSIX
#include <spawn.h>
#include <sys/wait.h>

// Platform
#include "platform/Log.h"

extern char** environ;

namespace platform {

namespace {

struct Opener {
    std::mutex mutex;
    std::string program = "xdg-open";
};

Opener& opener() {
    static Opener shared;
    return shared;
}

bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    // Lower-cases only text, not prefix, so prefix must be written in lower case; text shorter
    // than prefix fails.
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isWebAddress(const std::string& url) {
    size_t schemeLength = 0;
    if (startsWithIgnoringCase(url, "https://")) {
        schemeLength = 8;
    } else if (startsWithIgnoringCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    if (url.size() == schemeLength) return false;
    for (unsigned char c : url) {
        // Bytes up to 0x20 cover space and the control characters, and 0x7F is DEL; bytes above
        // 0x7F pass.
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

void setAddressOpenerProgram(const std::string& program) {
    std::lock_guard<std::mutex> guard(opener().mutex);
    opener().program = program;
}

bool openAddress(const std::string& url) {
    if (!isWebAddress(url)) {
        logLine("AddressOpener: refused an address that is not a plain http or https address");
        return false;
    }
    std::string program;
    {
        std::lock_guard<std::mutex> guard(opener().mutex);
        program = opener().program;
    }
    // argv needs writable char pointers, so the address is copied into a local string that lives
    // past the spawn call.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        logLine("AddressOpener: cannot start '%s'", program.c_str());
        return false;
    }
    // The detached thread reaps the child, retrying waitpid whenever a signal interrupts it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform
