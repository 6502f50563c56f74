#pragma once
// Turns a list of triangles (three vertices each) into distinct vertices and indices into
// them, so GL shades each shared corner once. Only a short window of the vertices just
// written is searched: the primitives of a draw node repeat corners within a few vertices
// (a segment's six triangles have eight corners, a dot's two have four). Vertices are equal
// when their bytes are, so the indexed triangles are exactly the listed ones. Plain function, no state.

// STD
#include <cstdint>

// Vexel
#include "engine/base/VXTypes.h"

/// Vertices searched back for an equal one.
inline constexpr uint32_t kVXTriangleIndexWindow = 8;

/// Writes to vertices each of triangles[0 .. count) that is not bit-equal to one of the last
/// kVXTriangleIndexWindow written, and to indices[i] where triangles[i] is found in vertices.
/// vertices and indices hold count each; answers how many vertices were written.
uint32_t vxIndexTriangles(const _vxV2F_C4B_T2F* triangles, uint32_t count, _vxV2F_C4B_T2F* vertices,
                          uint32_t* indices);
