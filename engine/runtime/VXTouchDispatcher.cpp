/*
 * Keeps two priority-sorted handler arrays, targeted and standard, and walks them for each touch
 * phase the GL view reports. Registration calls change the arrays at once when no dispatch runs.
 * While _locked is set, they are recorded in _handlersToAdd, _handlersToRemove and the _to* flags,
 * and applyQueues replays them when the outermost dispatch returns. Targeted handlers see each
 * touch one by one first. Standard handlers then get, as one set, the touches no swallowing
 * handler claimed.
 */
#include "engine/runtime/VXTouchDispatcher.h"

// STD
#include <algorithm>

// Vexel
#include "engine/runtime/VXDirector.h"
#include "platform/Log.h"

namespace {

// Linear search by delegate identity; answers array.end() when no handler in array wraps delegate.
template <class Handler>
auto findIn(const std::vector<Ref<Handler>>& array, const VXObject* delegate) {
    return std::find_if(array.begin(), array.end(), [&](const Ref<Handler>& h) { return h->delegate() == delegate; });
}

// Maps a phase index to its selector bit: kVXTouchEnded, which is 2, gives 1 << 2 = 4, the value
// of kVXTouchSelectorEndedBit.
constexpr int32_t kindBit(int32_t kind) { return 1 << kind; }

}  // namespace

VXTouchDispatcher* VXTouchDispatcher::sharedDispatcher() { return VXDirector::sharedDirector()->touchDispatcher(); }

bool VXTouchDispatcher::init() {
    _targetedHandlers.reserve(8);
    _standardHandlers.reserve(4);
    _handlersToAdd.reserve(8);
    _handlersToRemove.reserve(8);
    _dispatchEvents = true;
    return true;
}

// Registration.

template <class Handler>
void VXTouchDispatcher::forceAddHandler(Handler* handler, std::vector<Ref<Handler>>& array) {
    // After all lower priorities, before all equal ones: the newest is served first.
    auto at = std::find_if(array.begin(), array.end(),
                           [&](const Ref<Handler>& h) { return h->priority() >= handler->priority(); });
    // Example: with priorities [-1, 0, 0, 5], a new handler of priority 0 lands at index 1, ahead
    // of both existing 0s.
    array.insert(at, Ref<Handler>(handler));
}

// A null handler is dropped without a log. With no dispatch running the handler goes straight into
// its array; otherwise it waits in _handlersToAdd.
template <class Handler>
void VXTouchDispatcher::addHandler(Handler* handler, std::vector<Ref<Handler>>& array) {
    if (!handler) return;
    VXObject* delegate = handler->delegate();
    if (!_locked) {
        // findHandler searches both arrays, so a delegate registered as targeted cannot also be
        // added as standard.
        if (findHandler(delegate)) {
            logLine("VXTouchDispatcher: %s is already registered", delegate->description().c_str());
            return;
        }
        forceAddHandler(handler, array);
        return;
    }
    // Removed and added again in one dispatch: the old handler stays.
    if (removeDelegateFromRemoveQueue(delegate)) return;
    // With _toAdd set, findHandler also searches the add queue, so a second add in the same
    // dispatch is refused too.
    if (findHandler(delegate)) {
        logLine("VXTouchDispatcher: %s is already registered", delegate->description().c_str());
        return;
    }
    _handlersToAdd.emplace_back(handler);
    _toAdd = true;
}

void VXTouchDispatcher::addStandardDelegate(VXObject* delegate, int64_t priority) {
    addHandler(VXStandardTouchHandler::handlerWithDelegate(delegate, priority), _standardHandlers);
}

// With swallowsTouches, a touch this handler claims reaches no lower targeted handler and no
// standard handler.
void VXTouchDispatcher::addTargetedDelegate(VXObject* delegate, int64_t priority, bool swallowsTouches) {
    addHandler(VXTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches), _targetedHandlers);
}

void VXTouchDispatcher::removeDelegate(VXObject* delegate) {
    if (!delegate) return;
    if (!_locked) {
        forceRemoveDelegate(delegate);
        return;
    }
    // Added and removed in one dispatch: nothing stays.
    if (removeDelegateFromAddQueue(delegate)) return;
    // Queued by delegate, not by handler; the Ref keeps the delegate alive until applyQueues
    // removes it, even when it has no handler.
    _handlersToRemove.emplace_back(delegate);
    _toRemove = true;
}

void VXTouchDispatcher::removeAllDelegates() {
    // applyQueues clears after applying the queued adds, so handlers added during the same
    // dispatch are cleared too.
    if (_locked) _toQuit = true;
    else forceRemoveAllDelegates();
}

// An unknown delegate is ignored. A handler still in the add queue takes the new priority and is
// placed by it when applyQueues adds it.
void VXTouchDispatcher::setPriorityForDelegate(int64_t priority, VXObject* delegate) {
    VXTouchHandler* handler = findHandler(delegate);
    if (!handler) return;
    handler->setPriority(priority);
    // Re-sorting under a running dispatch would reorder the arrays being walked.
    if (_locked) _toRearrange = true;
    else rearrangeHandlers();
}

// Search order is targeted, then standard, then the add queue; the handler stays owned by
// whichever holds it.
VXTouchHandler* VXTouchDispatcher::findHandler(VXObject* delegate) const {
    if (auto found = findIn(_targetedHandlers, delegate); found != _targetedHandlers.end()) return found->get();
    if (auto found = findIn(_standardHandlers, delegate); found != _standardHandlers.end()) return found->get();
    if (_toAdd) {
        if (auto found = findIn(_handlersToAdd, delegate); found != _handlersToAdd.end()) return found->get();
    }
    return nullptr;
}

void VXTouchDispatcher::forceRemoveDelegate(VXObject* delegate) {
    // The handlers may hold the delegate's last reference.
    Ref<VXObject> keep(delegate);
    if (auto found = findIn(_targetedHandlers, delegate); found != _targetedHandlers.end())
        _targetedHandlers.erase(found);
    if (auto found = findIn(_standardHandlers, delegate); found != _standardHandlers.end())
        _standardHandlers.erase(found);
}

void VXTouchDispatcher::forceRemoveAllDelegates() {
    _standardHandlers.clear();
    _targetedHandlers.clear();
}

bool VXTouchDispatcher::removeDelegateFromAddQueue(VXObject* delegate) {
    auto found = findIn(_handlersToAdd, delegate);
    if (found == _handlersToAdd.end()) return false;
    _handlersToAdd.erase(found);
    return true;
}

bool VXTouchDispatcher::removeDelegateFromRemoveQueue(VXObject* delegate) {
    auto found = std::find_if(_handlersToRemove.begin(), _handlersToRemove.end(),
                              [&](const Ref<VXObject>& queued) { return queued.get() == delegate; });
    if (found == _handlersToRemove.end()) return false;
    _handlersToRemove.erase(found);
    return true;
}

// A handler given an existing priority by setPriorityForDelegate keeps its array position among
// its new equals: [A 0, B 0, C 5] with C set to 0 sorts to A, B, C, so C is served last.
void VXTouchDispatcher::rearrangeHandlers() {
    // Stable: equal priorities keep their order (newest first).
    auto byPriority = [](const auto& a, const auto& b) { return a->priority() < b->priority(); };
    std::stable_sort(_targetedHandlers.begin(), _targetedHandlers.end(), byPriority);
    std::stable_sort(_standardHandlers.begin(), _standardHandlers.end(), byPriority);
}

// Dispatch.

void VXTouchDispatcher::touchesBegan(const platform::TouchSet& set, const platform::TouchEvent* event) {
    // With dispatch off the phase is dropped whole; claims made earlier stay recorded in their
    // handlers.
    if (_dispatchEvents) touches(set, event, kVXTouchBegan);
}

void VXTouchDispatcher::touchesMoved(const platform::TouchSet& set, const platform::TouchEvent* event) {
    if (_dispatchEvents) touches(set, event, kVXTouchMoved);
}

void VXTouchDispatcher::touchesEnded(const platform::TouchSet& set, const platform::TouchEvent* event) {
    if (_dispatchEvents) touches(set, event, kVXTouchEnded);
}

void VXTouchDispatcher::touchesCancelled(const platform::TouchSet& set, const platform::TouchEvent* event) {
    if (_dispatchEvents) touches(set, event, kVXTouchCancelled);
}

void VXTouchDispatcher::touches(const platform::TouchSet& set, const platform::TouchEvent* event, int32_t kind) {
    if (kind < 0 || kind >= kVXTouchKindCount) return;
    // A dispatch from inside a callback (a nested event) must not unlock the outer one.
    const bool wasLocked = _locked;
    _locked = true;
    // Example: with only targeted handlers nothing is copied, dispatchTargeted gets nullptr and a
    // swallow just ends that touch's walk.
    const bool both = !_targetedHandlers.empty() && !_standardHandlers.empty();
    // The touches nobody swallowed; a copy only when both kinds are registered.
    platform::TouchSet unswallowed;
    if (both) unswallowed = set;
    if (!_targetedHandlers.empty()) dispatchTargeted(set, event, kind, both ? &unswallowed : nullptr);
    const platform::TouchSet& rest = both ? unswallowed : set;
    if (!_standardHandlers.empty() && !rest.empty()) dispatchStandard(rest, event, kind);
    _locked = wasLocked;
    if (!_locked) applyQueues();
}

// In the began phase every handler reached is asked, whatever its selector bits, and records a
// claim when its delegate answers true. In later phases only handlers holding the claim take part,
// and they call their delegate only when that phase's bit is enabled.
void VXTouchDispatcher::dispatchTargeted(const platform::TouchSet& set, const platform::TouchEvent* event,
                                         int32_t kind, platform::TouchSet* unswallowed) {
    // Handlers are not added or removed during the dispatch, so indexes stay valid.
    for (platform::Touch* touch : set) {
        for (size_t i = 0; i < _targetedHandlers.size(); ++i) {
            VXTargetedTouchHandler* handler = _targetedHandlers[i].get();
            VXTouchOneByOneDelegate* delegate = handler->targetedDelegate();
            bool claimed = false;
            if (kind == kVXTouchBegan) {
                claimed = delegate->vxTouchBegan(touch, event);
                if (claimed) handler->claim(touch);
            } else if (handler->hasClaimed(touch)) {
                claimed = true;
                if (handler->enabledSelectors() & kindBit(kind)) {
                    if (kind == kVXTouchMoved) delegate->vxTouchMoved(touch, event);
                    else if (kind == kVXTouchEnded) delegate->vxTouchEnded(touch, event);
                    else delegate->vxTouchCancelled(touch, event);
                }
                // Dropped even when the delegate method is disabled, so the claim is not held
                // after the touch ends.
                if (kind == kVXTouchEnded || kind == kVXTouchCancelled) handler->unclaim(touch);
            }
            // A non-swallowing claim lets the touch go on to lower handlers and standard ones. A
            // swallowing claim made at began keeps every later phase of that touch from them.
            if (claimed && handler->swallowsTouches()) {
                if (unswallowed) std::erase(*unswallowed, touch);
                break;
            }
        }
    }
}

// Each enabled standard handler, in array order, gets the same whole set; nothing is swallowed
// here.
void VXTouchDispatcher::dispatchStandard(const platform::TouchSet& set, const platform::TouchEvent* event,
                                         int32_t kind) {
    for (size_t i = 0; i < _standardHandlers.size(); ++i) {
        VXStandardTouchHandler* handler = _standardHandlers[i].get();
        if (!(handler->enabledSelectors() & kindBit(kind))) continue;
        VXTouchAllAtOnceDelegate* delegate = handler->standardDelegate();
        switch (kind) {
            case kVXTouchBegan: delegate->vxTouchesBegan(set, event); break;
            case kVXTouchMoved: delegate->vxTouchesMoved(set, event); break;
            case kVXTouchEnded: delegate->vxTouchesEnded(set, event); break;
            default: delegate->vxTouchesCancelled(set, event); break;
        }
    }
}

// The fixed order is adds, removes, remove-all, then the re-sort, so the re-sort also covers
// handlers just added.
void VXTouchDispatcher::applyQueues() {
    if (_toAdd) {
        _toAdd = false;
        for (const Ref<VXTouchHandler>& handler : _handlersToAdd) {
            if (auto* targeted = dynamic_cast<VXTargetedTouchHandler*>(handler.get()))
                forceAddHandler(targeted, _targetedHandlers);
            else forceAddHandler(static_cast<VXStandardTouchHandler*>(handler.get()), _standardHandlers);
        }
        _handlersToAdd.clear();
    }
    if (_toRemove) {
        _toRemove = false;
        for (const Ref<VXObject>& delegate : _handlersToRemove) forceRemoveDelegate(delegate);
        _handlersToRemove.clear();
    }
    if (_toQuit) {
        _toQuit = false;
        forceRemoveAllDelegates();
    }
    if (_toRearrange) {
        _toRearrange = false;
        rearrangeHandlers();
    }
}
