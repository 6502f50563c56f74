#pragma once
// One queue of textured quads for the nodes that draw on their own (lone sprites, labels,
// particle systems outside a batch node): consecutive nodes with the same program, texture,
// blend pair and projection go to GL as one indexed draw instead of one draw each.
//
// A queued node's vertices are moved into world space on the CPU (its model-view matrix,
// which is affine), so the draw needs only the projection. Nodes drawn another way start a
// new run of the queue instead of sending it: the queue goes out before the next change
// through VXGLStateCache (any other node's draw makes one), on glStateFlush, and when full,
// as one upload followed by one draw per run. So lone sprites and labels of several textures
// drawn one after another cost one buffer write, not one each. Quads stream into one vertex
// buffer at increasing offsets; it is orphaned only when it wraps. Director's thread; the
// queue and its buffers are made once per context and nothing allocates per frame.

// STD
#include <cstdint>

// Vexel
#include "engine/base/VXTypes.h"

class VXGLProgram;

/// YES when nodes drawing with program may queue their quads (it sends only the model-view-projection matrix).
bool vxCanQueueQuads(const VXGLProgram* program);
/// Queues count quads in the space of the model-view matrix on top of the stack, to be drawn
/// with program, texture and blend; quads wholly outside the view are dropped (they cover no
/// pixel). flat: the quads' z is not used (taken as 0). Answers NO and queues nothing when the
/// program cannot be shared; the caller then draws itself.
bool vxQueueQuads(VXGLProgram* program, GLuint texture, _vxBlendFunc blend, const _vxV3F_C4B_T2F_Quad* quads,
                  uint64_t count, bool flat);
/// Uploads of queued quads made on this thread so far (each sends every run queued): for tests and statistics.
uint64_t vxQuadBatchUploads();
