#pragma once
// The three matrix stacks (model-view, projection, texture) and the matrix-mode layer
// over them, in the manner of fixed-function GL: a node's visit pushes the model-view
// matrix, multiplies its transform on and pops; the director loads the projection;
// programs read the tops at each draw.
//
// The stacks belong to the calling thread (as the GL state cache does), so a loader
// thread with its own context never touches the main thread's stacks. They are set up
// lazily by the first mode call with one identity each; freeMatrixStacks (run by
// glStateInvalidate) drops them. Push and pop allocate nothing once a stack has grown
// to its working depth (capacity 30, then +50).

// STD
#include <cstdint>
#include <memory>

// Vexel
#include "engine/base/vxMat4.h"

struct vxMatrixStack {
    int32_t capacity = 0;                 ///< matrices the storage holds
    int32_t count = 0;                    ///< matrices pushed
    vxMat4* top = nullptr;                ///< storage + count − 1, or none when empty
    std::unique_ptr<vxMat4[]> storage;
};

/// Capacity 30, count 0, no top.
void matrixStackInit(vxMatrixStack* stack);
/// Copies matrix onto the stack; grows the storage by 50 when it fills.
void matrixStackPush(vxMatrixStack* stack, const vxMat4* matrix);
/// Drops the top. Popping the last matrix is a caller error (asserted; ignored in release builds).
void matrixStackPop(vxMatrixStack* stack);
/// Frees the storage; capacity and count 0, no top.
void matrixStackRelease(vxMatrixStack* stack);

inline constexpr uint32_t VX_MODELVIEW = 0x1700;
inline constexpr uint32_t VX_PROJECTION = 0x1701;
inline constexpr uint32_t VX_TEXTURE = 0x1702;

/// Once per set-up: three stacks with one identity each, model-view current.
void matrixStacksLazyInit();
/// 0x1700, 0x1701 or 0x1702 selects the current stack; any other mode is ignored.
void matrixMode(uint32_t mode);
/// Pushes a copy of the current top.
void pushMatrix();
/// Pops the current stack; its set-up identity always stays (asserted).
void popMatrix();
void loadIdentity();
/// top = top × matrix.
void multMatrix(const vxMat4* matrix);
/// top = top × translation(x, y, z); the stacks must already be set up.
void translateMatrix(float x, float y, float z);
/// Copies the top of the named stack into out; out untouched for another mode.
void getMatrix(uint32_t mode, vxMat4* out);
/// Drops the three stacks; the next mode call sets them up again.
void freeMatrixStacks();
