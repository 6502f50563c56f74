/*
 * Keeps, per thread, a model-view, projection and texture stack plus a pointer to the current one.
 * The first mode-layer call builds all three with one identity each and makes model-view current.
 * matrixMode then re-points current, and push, load, multiply and translate work in place on
 * current's top, while getMatrix reads any named top. freeMatrixStacks releases the storage and
 * clears the flag, so the next such call rebuilds the stacks from identities.
 */
#include "engine/base/vxMatrixStack.h"

// STD
#include <algorithm>
#include <cassert>

namespace {

constexpr int32_t kInitialCapacity = 30;
constexpr int32_t kGrowth = 50;

/// This thread's matrix-mode state (one set per GL context's thread).
struct MatrixModeState {
    vxMatrixStack modelview, projection, texture;
    vxMatrixStack* current = nullptr;
    bool initialised = false;
};

// thread_local gives each thread its own three stacks and current pointer; current points into
// this same per-thread record.
thread_local MatrixModeState state;

}  // namespace

void matrixStackInit(vxMatrixStack* stack) {
    stack->storage = std::make_unique<vxMat4[]>(kInitialCapacity);
    stack->capacity = kInitialCapacity;
    stack->count = 0;
    stack->top = nullptr;
}

void matrixStackPush(vxMatrixStack* stack, const vxMat4* matrix) {
    // Writes into slot count, which exists because a push that fills the storage grows it at once,
    // keeping count below capacity between calls.
    stack->top = &stack->storage[stack->count];
    mat4Assign(stack->top, matrix);
    ++stack->count;
    // With capacity 30, the push that fills slot 29 makes count 30, so storage is replaced by 80
    // slots holding the 30 copies; top must be re-pointed because the move frees the old block.
    if (stack->count >= stack->capacity) {
        // Grow ahead of need, so the next push always has a slot.
        auto grown = std::make_unique<vxMat4[]>(stack->capacity + kGrowth);
        std::copy(stack->storage.get(), stack->storage.get() + stack->count, grown.get());
        stack->storage = std::move(grown);
        stack->capacity += kGrowth;
        stack->top = &stack->storage[stack->count - 1];
    }
}

void matrixStackPop(vxMatrixStack* stack) {
    assert(stack->count > 0 && "matrixStackPop: the stack is empty");
    // Release builds return here, so count never goes below zero.
    if (stack->count == 0) return;
    --stack->count;
    stack->top = stack->count > 0 ? &stack->storage[stack->count - 1] : nullptr;
}

void matrixStackRelease(vxMatrixStack* stack) {
    stack->storage.reset();
    stack->capacity = 0;
    stack->count = 0;
    stack->top = nullptr;
}

void matrixStacksLazyInit() {
    if (state.initialised) return;
    vxMat4 identity;
    mat4Identity(&identity);
    // Each stack starts with one identity so that a top exists before any load or multiply.
    for (vxMatrixStack* stack : {&state.modelview, &state.projection, &state.texture}) {
        matrixStackInit(stack);
        matrixStackPush(stack, &identity);
    }
    state.current = &state.modelview;
    state.initialised = true;
}

void matrixMode(uint32_t mode) {
    matrixStacksLazyInit();
    switch (mode) {
        case VX_MODELVIEW: state.current = &state.modelview; break;
        case VX_PROJECTION: state.current = &state.projection; break;
        case VX_TEXTURE: state.current = &state.texture; break;
        default: break;
    }
}

void pushMatrix() {
    matrixStacksLazyInit();
    // Safe to pass the top itself: the push copies it before it may grow the storage.
    matrixStackPush(state.current, state.current->top);
}

void popMatrix() {
    // The set-up identity stays: popping it would leave no top for the next draw.
    assert(state.current && state.current->count > 1 && "popMatrix: more pops than pushes");
    if (!state.current || state.current->count <= 1) return;
    matrixStackPop(state.current);
}

void loadIdentity() {
    matrixStacksLazyInit();
    mat4Identity(state.current->top);
}

void multMatrix(const vxMat4* matrix) {
    matrixStacksLazyInit();
    mat4Multiply(state.current->top, state.current->top, matrix);
}

void translateMatrix(float x, float y, float z) {
    assert(state.current && "translateMatrix: no matrix stacks yet");
    if (!state.current) return;
    vxMat4 translation;
    mat4Translation(&translation, x, y, z);
    mat4Multiply(state.current->top, state.current->top, &translation);
}

void getMatrix(uint32_t mode, vxMat4* out) {
    matrixStacksLazyInit();
    switch (mode) {
        case VX_MODELVIEW: mat4Assign(out, state.modelview.top); break;
        case VX_PROJECTION: mat4Assign(out, state.projection.top); break;
        case VX_TEXTURE: mat4Assign(out, state.texture.top); break;
        default: break;
    }
}

void freeMatrixStacks() {
    for (vxMatrixStack* stack : {&state.modelview, &state.projection, &state.texture}) matrixStackRelease(stack);
    state.current = nullptr;
    state.initialised = false;
}
