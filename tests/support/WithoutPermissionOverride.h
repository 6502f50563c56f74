#pragma once
// While the object lives, the calling thread's file permissions hold for it even when the
// tests run as root: its effective capabilities lose those that override them
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), and get them back when the object goes.
// Capabilities belong to the thread, so what is tested must run on the constructing thread.
// A program started meanwhile gets them back at exec: start it through
// kWithoutPermissionOverride instead.

// STD
#include <cstdint>

/// A command prefix that runs a program as its caller but bound by file permissions, root too.
inline constexpr const char* kWithoutPermissionOverride = "setpriv --bounding-set=-dac_override,-dac_read_search ";

class WithoutPermissionOverride {
public:
    WithoutPermissionOverride();
    ~WithoutPermissionOverride();
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    uint32_t _dropped = 0;  // the bits taken out of the effective set
};
