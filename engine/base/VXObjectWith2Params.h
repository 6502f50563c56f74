#pragma once
// Carries a block and its one object argument to another thread; keeps both alive
// until the target thread has run the block.

// STD
#include <functional>

// Vexel
#include "engine/base/VXObject.h"

class VXObjectWith2Params : public VXObject {
    VX_CLASS(VXObjectWith2Params)

public:
    using Block = std::function<void(VXObject*)>;

    /// Copies the block and retains param.
    bool initWithBlock(Block block, VXObject* param);

    const Block& block() const { return _block; }
    VXObject* param() const { return _param.get(); }

protected:
    VXObjectWith2Params() = default;

private:
    Block _block;
    Ref<VXObject> _param;
};
