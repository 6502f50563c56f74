#pragma once
// One registration with the touch dispatcher: a delegate (kept alive until it is
// removed), its priority and the bits of the touch kinds it handles.

// STD
#include <cstdint>

// Vexel
#include "engine/base/VXObject.h"

/// Touch kinds: the index of a phase and its bit.
enum VXTouchKind : int32_t { kVXTouchBegan = 0, kVXTouchMoved = 1, kVXTouchEnded = 2, kVXTouchCancelled = 3 };
inline constexpr int32_t kVXTouchKindCount = 4;
enum : int32_t {
    kVXTouchSelectorBeganBit = 1 << 0,
    kVXTouchSelectorMovedBit = 1 << 1,
    kVXTouchSelectorEndedBit = 1 << 2,
    kVXTouchSelectorCancelledBit = 1 << 3,
    kVXTouchSelectorAllBits = 0xF,
};

class VXTouchHandler : public VXObject {
    VX_CLASS(VXTouchHandler)

public:
    static VXTouchHandler* handlerWithDelegate(VXObject* delegate, int64_t priority);
    bool initWithDelegate(VXObject* delegate, int64_t priority);

    VXObject* delegate() const { return _delegate.get(); }
    void setDelegate(VXObject* delegate) { _delegate = delegate; }
    int64_t priority() const { return _priority; }
    void setPriority(int64_t priority) { _priority = priority; }
    int32_t enabledSelectors() const { return _enabledSelectors; }
    void setEnabledSelectors(int32_t bits) { _enabledSelectors = bits; }

protected:
    VXTouchHandler() = default;

private:
    Ref<VXObject> _delegate;
    int64_t _priority = 0;
    int32_t _enabledSelectors = 0;
};
