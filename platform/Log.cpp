#include "platform/Log.h"

// STD
#include <cstdarg>
#include <cstdio>

void logLine(const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // One write per line so lines from several threads do not interleave.
    std::fprintf(stderr, "%s\n", line);
}
