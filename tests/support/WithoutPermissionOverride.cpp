/*
 * Takes the two capabilities that override file permissions out of the calling thread's effective
 * set for the object's life, then puts back only those that were set, through raw capget and
 * capset with pid 0, the calling thread.
 */
#include "tests/support/WithoutPermissionOverride.h"

// Linux
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Both bits are below 32, so only data[0], the low word, needs changing.
constexpr uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

/// Takes drop out of, then adds raise to, the thread's effective capabilities.
void changeEffective(uint32_t drop, uint32_t raise) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return;
    data[0].effective = (data[0].effective & ~drop) | raise;
    syscall(SYS_capset, &header, data);
}

uint32_t effective() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // A failed read counts as no capabilities, so nothing is dropped or later restored.
    return syscall(SYS_capget, &header, data) == 0 ? data[0].effective : 0;
}

}  // namespace

WithoutPermissionOverride::WithoutPermissionOverride() : _dropped(effective() & kOverrides) {
    changeEffective(_dropped, 0);
}

WithoutPermissionOverride::~WithoutPermissionOverride() { changeEffective(0, _dropped); }
