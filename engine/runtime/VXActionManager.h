#pragma once
// Owns the running actions of every target and steps them once per frame. The
// director registers it with the scheduler as a per-frame update at the lowest
// priority (INT32_MIN), so actions step before every other update and timer.
//
// Targets: any VXObject (nodes, audio objects). A target with actions has one record,
// which retains it; records are stepped in the order they were created.
//
// Re-entry is the designed case: an action may add or remove actions of its own or of
// any target from inside its step, update or stop. An action removed during its own
// step stays alive until the step returns; a target that loses all its actions during
// its turn is dropped when the turn ends; actions appended during the update (to this
// or a later/new target) are stepped in the same update.
//
// Main thread only. The per-frame update does not allocate, and neither does starting an
// action once as many targets have had actions at once as will (records are reused).

// STD
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/base/VXObject.h"
#include "engine/base/VXSpareNodes.h"

class VXActionManager : public VXObject {
    VX_CLASS(VXActionManager)

public:
    /// Older name of VXDirector::sharedDirector()->actionManager().
    static VXActionManager* sharedManager();
    /// An empty table.
    bool init();
    std::string description() const override;

    /// Starts action on target. The paused flag is used only when target has no record yet.
    /// An action that already runs (here or on another target) is refused and logged.
    void addAction(VXAction* action, VXObject* target, bool paused);

    void removeAllActions();
    /// Nothing for nullptr or a target without actions. Removed actions are not sent stop.
    void removeAllActionsFromTarget(VXObject* target);
    /// Removes the action from its original target's record, if it is there.
    void removeAction(VXAction* action);
    /// Removes the first action of target with this tag whose original target is target.
    void removeActionByTag(int64_t tag, VXObject* target);
    /// The first action of target with this tag, or nullptr.
    VXAction* getActionByTag(int64_t tag, VXObject* target) const;
    /// Actions of target, paused or not; 0 without a record.
    uint64_t numberOfRunningActionsInTarget(VXObject* target) const;

    void pauseTarget(VXObject* target);
    void resumeTarget(VXObject* target);
    /// Pauses every running record and answers the targets it paused (to resume later).
    std::vector<Ref<VXObject>> pauseAllRunningActions();
    void resumeTargets(const std::vector<Ref<VXObject>>& targets);

    /// The per-frame tick: steps every action of every unpaused target. dt in seconds.
    void update(double dt);

protected:
    VXActionManager() = default;
    ~VXActionManager() override;

private:
    // One per target with actions. Linked in creation order; the update reads the link
    // after a record's turn, so records unlinked meanwhile are skipped and records
    // appended meanwhile are reached.
    struct HashElement {
        std::vector<Ref<VXAction>> actions;
        uint64_t actionIndex = 0;            // the action being stepped
        bool currentActionSalvaged = false;  // it was removed during its own step
        bool paused = false;
        HashElement* prev = nullptr;
        HashElement* next = nullptr;
        Ref<VXObject> target;
        VXAction* currentAction = nullptr;   // held by the update while it steps
    };

    HashElement* findElement(VXObject* target) const;
    void removeActionFromElement(VXAction* action, HashElement* element);
    void removeActionAtIndex(uint64_t index, HashElement* element);
    void deleteHashElement(HashElement* element);

    // Keyed by target identity; the records also form a list in creation order, which the
    // update walks by link so deletions and appends during a turn are both safe.
    std::unordered_map<VXObject*, std::unique_ptr<HashElement>> _targets;
    // Records of targets whose actions ended, kept with their action lists' storage for the
    // next target: never freed before the manager, so a record's address stays readable.
    VXSpareNodes<decltype(_targets)> _spareTargets;
    HashElement* _first = nullptr;
    HashElement* _last = nullptr;
    HashElement* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
};
