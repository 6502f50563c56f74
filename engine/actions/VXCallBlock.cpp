/*
 * Creates the three block actions. Each init checks the function before the base init and stores
 * it only when both succeed.
 */
#include "engine/actions/VXCallBlock.h"

// A block-less action would fail at its first step; refuse it at creation instead.

VXCallBlock* VXCallBlock::actionWithBlock(std::function<void()> block) {
    // The block is moved through the lambda into init, so the factory's copy is handed on rather
    // than copied again.
    return vxCreate<VXCallBlock>([&](VXCallBlock& a) { return a.initWithBlock(std::move(block)); });
}

bool VXCallBlock::initWithBlock(std::function<void()> block) {
    if (!block || !init()) return false;
    _block = std::move(block);
    return true;
}

VXCallBlockN* VXCallBlockN::actionWithBlock(std::function<void(VXObject*)> block) {
    return vxCreate<VXCallBlockN>([&](VXCallBlockN& a) { return a.initWithBlock(std::move(block)); });
}

bool VXCallBlockN::initWithBlock(std::function<void(VXObject*)> block) {
    if (!block || !init()) return false;
    _block = std::move(block);
    return true;
}

VXCallBlockO* VXCallBlockO::actionWithBlock(std::function<void(VXObject*)> block, VXObject* object) {
    return vxCreate<VXCallBlockO>([&](VXCallBlockO& a) { return a.initWithBlock(std::move(block), object); });
}

bool VXCallBlockO::initWithBlock(std::function<void(VXObject*)> block, VXObject* object) {
    if (!block || !init()) return false;
    _block = std::move(block);
    // Copies of VXCallBlockO pass this same object, so every copy calls its block with the one
    // shared object.
    _object = object;
    return true;
}
