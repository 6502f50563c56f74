#include "tests/support/VirtualDisplay.h"

// STD
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Tests
#include "tests/support/TiedProcess.h"

const VirtualDisplay& VirtualDisplay::shared() {
    static const VirtualDisplay display(kWidth, kHeight);
    return display;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
        return;
    }
    // Xvfb picks a free display itself and writes its number on -displayfd: no guessing
    // numbers that tests running side by side may hold.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
    const pid_t pid = startTiedProcess(argv);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error_ = "cannot start Xvfb: " + std::string(std::strerror(errno));
        return;
    }
    pid_ = pid;
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    // A server that has not answered in ten seconds is not coming.
    while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb (package xvfb) did not start";
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

void VirtualDisplay::use() const {
    setenv("DISPLAY", name_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}
