#include "tests/support/WindowManager.h"

// STD
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

// X11, to see when the manager has taken the screen.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Tests
#include "tests/support/VirtualDisplay.h"
#include "tests/support/TiedProcess.h"

namespace {

/// Whether a window manager has announced itself on the display's root window (the
/// supporting-WM-check window every EWMH manager sets once it manages the screen).
bool managerAnnounced(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    if (data) XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
}

}  // namespace

WindowManager::WindowManager(const VirtualDisplay& display) {
    if (!display.isRunning()) {
        error_ = "no X server: " + display.error();
        return;
    }
    const char* const argv[] = {"openbox", "--sm-disable", nullptr};
    const pid_t pid = startTiedProcess(argv, display.name().c_str());
    if (pid < 0) {
        error_ = "cannot start openbox: " + std::string(std::strerror(errno));
        return;
    }
    pid_ = pid;
    Display* connection = XOpenDisplay(display.name().c_str());
    // A manager that has not taken the screen in ten seconds is not coming.
    bool ready = false, exited = false;
    for (int tries = 0; connection && !ready && !exited && tries < 200; ++tries) {
        ready = managerAnnounced(connection);
        if (!ready) usleep(50000);
        exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
    }
    if (connection) XCloseDisplay(connection);
    if (ready) return;
    error_ = "openbox (package openbox) did not start";
    if (!exited) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

WindowManager::~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
