#pragma once
// The engine's GL check points: a pending GL error is read and printed, never raised,
// so drawing carries on after a driver complaint.

/// Prints "OpenGL error 0x%04X in <operation> <line>" when GL has an error pending; clears it.
void vxPrintGLError(const char* operation, int line);
