/*
 * Stores the block by move and keeps param alive through a retaining Ref.
 */
#include "engine/base/VXObjectWith2Params.h"

bool VXObjectWith2Params::initWithBlock(Block block, VXObject* param) {
    _block = std::move(block);
    _param = param;
    return true;
}
