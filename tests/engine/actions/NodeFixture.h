#pragma once
// Nodes whose actions run on a manager of the test's own, stepped by hand frame by frame.

// STD
#include <initializer_list>

// Vexel
#include "engine/runtime/VXActionManager.h"
#include "engine/runtime/VXNodeRGBA.h"

struct NodeStage {
    Ref<VXActionManager> manager = vxNew<VXActionManager>();

    // A node retains its manager and the manager retains the nodes with actions: break
    // that cycle for the actions a test leaves unfinished.
    ~NodeStage() { manager->removeAllActions(); }

    /// A colour node (opacity and colour actions need one) on this stage's manager.
    VXNodeRGBA* node() const {
        VXNodeRGBA* node = VXNodeRGBA::node();
        node->setActionManager(manager);
        return node;
    }
    void run(VXAction* action, VXNode* node) const { manager->addAction(action, node, false); }
    void step(std::initializer_list<double> deltas) const {
        for (double dt : deltas) manager->update(dt);
    }
};
