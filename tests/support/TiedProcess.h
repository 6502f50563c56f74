#pragma once
// Starts a program the tests need beside them (an X server, a window manager) as a child
// that ends with the test process, even when the test dies without unwinding (a crash, or
// Xlib's exit on a lost connection). Its output goes to /dev/null.

// STD
#include <sys/types.h>

/// Starts argv[0] found on PATH, with DISPLAY set to display when it is not null; inherited
/// descriptors stay open in the child. Answers the child's pid, or -1 with errno set.
pid_t startTiedProcess(const char* const argv[], const char* display = nullptr);
