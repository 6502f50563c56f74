#include "engine/runtime/VXActionManager.h"

// STD
#include <cassert>
#include <cstdio>

// Platform
#include "platform/Log.h"

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/runtime/VXDirector.h"

VXActionManager* VXActionManager::sharedManager() { return VXDirector::sharedDirector()->actionManager(); }

bool VXActionManager::init() { return true; }

VXActionManager::~VXActionManager() { removeAllActions(); }

std::string VXActionManager::description() const {
    char text[96];
    std::snprintf(text, sizeof text, "<%s = %p>", className(), static_cast<const void*>(this));
    return text;
}

VXActionManager::HashElement* VXActionManager::findElement(VXObject* target) const {
    const auto found = _targets.find(target);
    return found == _targets.end() ? nullptr : found->second.get();
}

void VXActionManager::deleteHashElement(HashElement* element) {
    (element->prev ? element->prev->next : _first) = element->next;
    (element->next ? element->next->prev : _last) = element->prev;
    // Take the record out of the table before its actions and target are released:
    // their destructors may call back into the manager. It is kept for reuse only after.
    auto node = _targets.extract(element->target.get());
    HashElement& owned = *node.mapped();
    // Actions first, last to first, then the target they may still point at.
    while (!owned.actions.empty()) owned.actions.pop_back();
    owned.target.reset();
    _spareTargets.keep(std::move(node));
}

void VXActionManager::addAction(VXAction* action, VXObject* target, bool paused) {
    assert(action && target);
    if (!action || !target) return;
    if (action->_isManaged) {
        logLine("VXActionManager: refused %s, it already runs", action->description().c_str());
        return;
    }
    HashElement* element = findElement(target);
    if (!element) {
        std::unique_ptr<HashElement>& record = _spareTargets.insert(_targets, target);
        if (!record) record = std::make_unique<HashElement>();
        element = record.get();
        element->actionIndex = 0;
        element->currentActionSalvaged = false;
        element->currentAction = nullptr;
        element->paused = paused;
        element->target = target;
        element->actions.reserve(4);
        element->prev = _last;
        element->next = nullptr;
        (_last ? _last->next : _first) = element;
        _last = element;
    }
    element->actions.emplace_back(action);
    action->_isManaged = true;
    action->startWithTarget(target);
}

void VXActionManager::removeAllActions() {
    for (HashElement* element = _first; element;) {
        HashElement* next = element->next;
        removeAllActionsFromTarget(element->target);
        element = next;
    }
}

void VXActionManager::removeAllActionsFromTarget(VXObject* target) {
    HashElement* element = target ? findElement(target) : nullptr;
    if (!element) return;
    if (element->currentAction) element->currentActionSalvaged = true;
    // Detach the list first: releasing an action may re-enter the manager.
    Ref<VXObject> keepTarget = element->target;  // released after its actions
    std::vector<Ref<VXAction>> removed = std::move(element->actions);
    element->actions.clear();
    for (const Ref<VXAction>& action : removed) action->_isManaged = false;
    // Every index was at or before the step index: rewind it as a single removal would
    // (unsigned wrap), so an action appended later in this step is still stepped.
    element->actionIndex = static_cast<uint64_t>(-1);
    if (element == _currentTarget) {
        _currentTargetSalvaged = true;
    } else {
        deleteHashElement(element);
    }
    while (!removed.empty()) removed.pop_back();
    // The storage goes back to the record (live or kept) unless a re-entrant add gave it other.
    if (element->actions.capacity() == 0) element->actions.swap(removed);
}

void VXActionManager::removeAction(VXAction* action) {
    if (!action) return;
    if (HashElement* element = findElement(action->originalTarget())) removeActionFromElement(action, element);
}

void VXActionManager::removeActionFromElement(VXAction* action, HashElement* element) {
    for (uint64_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].get() == action) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

void VXActionManager::removeActionAtIndex(uint64_t index, HashElement* element) {
    Ref<VXAction> action = std::move(element->actions[index]);
    if (action.get() == element->currentAction) element->currentActionSalvaged = true;
    action->_isManaged = false;
    element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
    // Unsigned wrap from 0 is intended: the update's increment brings it back to 0.
    if (element->actionIndex >= index) --element->actionIndex;
    if (element->actions.empty()) {
        if (element == _currentTarget) {
            _currentTargetSalvaged = true;
        } else {
            deleteHashElement(element);
        }
    }
}

void VXActionManager::removeActionByTag(int64_t tag, VXObject* target) {
    HashElement* element = target ? findElement(target) : nullptr;
    if (!element) return;
    for (uint64_t i = 0; i < element->actions.size(); ++i) {
        VXAction* action = element->actions[i].get();
        if (action->tag() == tag && action->originalTarget() == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

VXAction* VXActionManager::getActionByTag(int64_t tag, VXObject* target) const {
    HashElement* element = target ? findElement(target) : nullptr;
    if (!element) return nullptr;
    for (const Ref<VXAction>& action : element->actions) {
        if (action->tag() == tag) return action.get();
    }
    return nullptr;
}

uint64_t VXActionManager::numberOfRunningActionsInTarget(VXObject* target) const {
    HashElement* element = target ? findElement(target) : nullptr;
    return element ? element->actions.size() : 0;
}

void VXActionManager::pauseTarget(VXObject* target) {
    if (HashElement* element = target ? findElement(target) : nullptr) element->paused = true;
}

void VXActionManager::resumeTarget(VXObject* target) {
    if (HashElement* element = target ? findElement(target) : nullptr) element->paused = false;
}

std::vector<Ref<VXObject>> VXActionManager::pauseAllRunningActions() {
    std::vector<Ref<VXObject>> paused;
    paused.reserve(50);
    for (HashElement* element = _first; element; element = element->next) {
        if (!element->paused) {
            element->paused = true;
            paused.emplace_back(element->target);
        }
    }
    return paused;
}

void VXActionManager::resumeTargets(const std::vector<Ref<VXObject>>& targets) {
    for (const Ref<VXObject>& target : targets) resumeTarget(target);
}

void VXActionManager::update(double dt) {
    for (HashElement* element = _first; element;) {
        _currentTarget = element;
        _currentTargetSalvaged = false;
        if (!element->paused) {
            for (element->actionIndex = 0; element->actionIndex < element->actions.size(); ++element->actionIndex) {
                // Held for the whole step: the action may be removed (and released) inside it.
                Ref<VXAction> action = element->actions[element->actionIndex];
                element->currentAction = action.get();
                element->currentActionSalvaged = false;
                action->step(dt);
                if (!element->currentActionSalvaged && action->isDone()) {
                    action->stop();
                    element->currentAction = nullptr;
                    // stop may have removed it already; find it again by identity.
                    removeActionFromElement(action.get(), element);
                }
                element->currentAction = nullptr;
            }
        }
        // Read the link before the record may go.
        HashElement* next = element->next;
        if (_currentTargetSalvaged && element->actions.empty()) deleteHashElement(element);
        element = next;
    }
    _currentTarget = nullptr;
}
