#pragma once
// OpenGL ES 2.0 for the whole program. Mesa gives an ES 3.x context, a superset:
// the engine calls ES 2.0, the extensions it checks for, and the few ES 3 core
// calls that stand in for extension calls Mesa lacks (platform/GLExtensions.h).

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
