#pragma once
// Opening a web address, in place of the phone's open-URL service: the desktop's opener
// (xdg-open) shows it in the browser. Only http and https addresses without spaces or
// control characters are opened; anything else is refused with one log line that does
// not repeat the address.
//
// The opener is started from an argument vector (posix_spawnp), never through a shell,
// so no character of the address is ever interpreted; its exit is collected on a
// waiting thread, so it leaves no zombie and the caller never waits for the browser.

// STD
#include <string>

namespace platform {

/// http or https, something after the scheme, and no space or control character anywhere.
bool isWebAddress(const std::string& url);

/// Starts the opener on url; false when url is refused or the opener cannot be started.
/// Any thread.
bool openAddress(const std::string& url);

/// The program started with the address as its one argument: "xdg-open" (looked up on
/// PATH) unless set. Tests point it at a harmless program that records its arguments.
void setAddressOpenerProgram(const std::string& program);

}  // namespace platform
