/*
 * Reads a clock with clock_gettime and joins seconds and nanoseconds into one double. now() reads
 * the three clocks one after another.
 */
#include "platform/ClockReading.h"

// POSIX
#include <time.h>

namespace platform {

namespace {

double secondsOf(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

}  // namespace

ClockReading ClockReading::now() {
    return {secondsOf(CLOCK_MONOTONIC), secondsOf(CLOCK_PROCESS_CPUTIME_ID), secondsOf(CLOCK_THREAD_CPUTIME_ID)};
}

}  // namespace platform
