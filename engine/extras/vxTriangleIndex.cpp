/*
 * Deduplicates triangle corners into a vertex list and an index list by searching back over the
 * last few vertices written.
 */
#include "engine/extras/vxTriangleIndex.h"

// STD
#include <algorithm>
#include <cstring>

uint32_t vxIndexTriangles(const _vxV2F_C4B_T2F* triangles, uint32_t count, _vxV2F_C4B_T2F* vertices,
                          uint32_t* indices) {
    uint32_t written = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const _vxV2F_C4B_T2F& vertex = triangles[i];
        uint32_t found = written;
        // Newest first: a corner comes back soonest after it was written.
        for (uint32_t back = 1; back <= std::min(written, kVXTriangleIndexWindow); ++back) {
            if (std::memcmp(&vertices[written - back], &vertex, sizeof vertex) == 0) {
                found = written - back;
                break;
            }
        }
        // Corners A B C C B D give vertices A B C D and indices 0 1 2 2 1 3.
        if (found == written) vertices[written++] = vertex;
        indices[i] = found;
    }
    return written;
}
