#pragma once
// One greppable line per failure of outside data, to stderr:
//   logLine("VXTexture2D: cannot decode '%s'", path);
// The prefix is the class or module that failed. Never log a secret.

/// printf-style; appends the newline.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
