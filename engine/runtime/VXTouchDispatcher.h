#pragma once
// Routes the GL view's touches to registered delegates. Targeted handlers (one touch at
// a time, claiming, optionally swallowing) are served before standard handlers (the
// set of touches nobody swallowed); within each kind, lower priority first and, among
// equal priorities, the one added last first.
//
// Changes made while a dispatch runs (add, remove, remove all, re-prioritise) are
// queued and applied right after it, so the handler arrays are never changed under the
// walk. A delegate registered twice is ignored. Main thread only.

// STD
#include <cstdint>
#include <vector>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/runtime/VXStandardTouchHandler.h"
#include "engine/runtime/VXTargetedTouchHandler.h"
#include "engine/runtime/VXTouchDelegate.h"

class VXTouchDispatcher : public VXObject, public VXTouchDelegate {
    VX_CLASS(VXTouchDispatcher)

public:
    /// The director's dispatcher (older name).
    static VXTouchDispatcher* sharedDispatcher();
    bool init();

    /// delegate must adopt VXTouchAllAtOnceDelegate.
    void addStandardDelegate(VXObject* delegate, int64_t priority);
    /// delegate must adopt VXTouchOneByOneDelegate.
    void addTargetedDelegate(VXObject* delegate, int64_t priority, bool swallowsTouches);
    void removeDelegate(VXObject* delegate);
    void removeAllDelegates();
    /// Re-sorts at once, or after the running dispatch.
    void setPriorityForDelegate(int64_t priority, VXObject* delegate);
    /// The delegate's handler: registered, else queued for adding; nullptr when none.
    VXTouchHandler* findHandler(VXObject* delegate) const;

    bool dispatchEvents() const { return _dispatchEvents; }
    /// Off, touches are dropped (also their ends).
    void setDispatchEvents(bool on) { _dispatchEvents = on; }

    // VXTouchDelegate
    void touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent* event) override;
    void touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent* event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::TouchEvent* event) override;
    void touchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent* event) override;
    /// The dispatch of one phase (kVXTouchBegan …).
    void touches(const platform::TouchSet& touches, const platform::TouchEvent* event, int32_t kind);

    const std::vector<Ref<VXTargetedTouchHandler>>& targetedHandlers() const { return _targetedHandlers; }
    const std::vector<Ref<VXStandardTouchHandler>>& standardHandlers() const { return _standardHandlers; }

protected:
    VXTouchDispatcher() = default;

private:
    template <class Handler>
    void addHandler(Handler* handler, std::vector<Ref<Handler>>& array);
    template <class Handler>
    static void forceAddHandler(Handler* handler, std::vector<Ref<Handler>>& array);
    void forceRemoveDelegate(VXObject* delegate);
    void forceRemoveAllDelegates();
    /// Removes the first queued handler of delegate; answers whether there was one.
    bool removeDelegateFromAddQueue(VXObject* delegate);
    bool removeDelegateFromRemoveQueue(VXObject* delegate);
    void rearrangeHandlers();
    void dispatchTargeted(const platform::TouchSet& touches, const platform::TouchEvent* event, int32_t kind,
                          platform::TouchSet* unswallowed);
    void dispatchStandard(const platform::TouchSet& touches, const platform::TouchEvent* event, int32_t kind);
    void applyQueues();

    std::vector<Ref<VXTargetedTouchHandler>> _targetedHandlers;
    std::vector<Ref<VXStandardTouchHandler>> _standardHandlers;
    bool _locked = false;
    bool _toAdd = false;
    bool _toRemove = false;
    bool _toQuit = false;
    bool _toRearrange = false;
    std::vector<Ref<VXTouchHandler>> _handlersToAdd;
    std::vector<Ref<VXObject>> _handlersToRemove;
    bool _dispatchEvents = true;
};
