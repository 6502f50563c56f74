#pragma once
// Polyline helpers of the motion streak: a path of points turned into the two vertices per
// point of a triangle strip of constant width, and the segment–line crossing that finds
// twisted quads. Plain functions, no state; single precision as the strip is drawn.

// STD
#include <cstdint>

// Vexel
#include "engine/base/VXTypes.h"
#include "platform/CGGeometry.h"

/// Writes vertices 2i and 2i + 1 (stroke apart, across the path) for the points offset …
/// offset + count − 1, then swaps the second pair of any quad from offset − 1 on that is
/// twisted. vertices holds two per point. Nothing when offset + count ≤ 1. Points that
/// coincide with a neighbour give no direction: their vertices then lie on the point.
void vertexLineToPolygon(const CGPoint* points, float stroke, _vxVertex2F* vertices, uint32_t offset, uint32_t count);

/// Whether segment AB meets the line through C and D; *s is where, as the fraction along AB.
/// False (s untouched) when A = B, C = D, or the line is parallel to AB.
bool vertexLineIntersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx, float Dy, float* s);
