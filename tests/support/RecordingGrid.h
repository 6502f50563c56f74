#pragma once
// A grid hook that records what a visit asks of it, for the nodes that draw through grids.
// Header-only; needs GoogleTest.

// STD
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXGridHook.h"
#include "engine/runtime/VXNode.h"
#include "engine/base/vxMatrixStack.h"

class RecordingGrid : public VXGridHook {
    VX_CLASS(RecordingGrid)

public:
    /// Calls are written into log as "grid.before" and "grid.after".
    static Ref<RecordingGrid> grid(bool active, std::vector<std::string>* log) {
        return vxNew<RecordingGrid>([&](RecordingGrid& g) {
            g.active_ = active;
            g.log_ = log;
            return true;
        });
    }
    bool isActive() const override { return active_; }
    /// As a real grid's pixel projection does, drops the model-view the node was given.
    void beforeDraw() override {
        log_->push_back("grid.before");
        loadIdentity();
    }
    void afterDraw(VXNode* target) override {
        log_->push_back("grid.after");
        target_ = target;
        getMatrix(VX_MODELVIEW, &modelView_);
    }

    VXNode* target() const { return target_; }
    /// The model-view the node drew with, read when the capture ended.
    CGPoint translation() const { return CGPointMake(modelView_.mat[12], modelView_.mat[13]); }
    bool isPureTranslation() const {
        const vxMat4 m = modelView_;
        return m.mat[0] == 1 && m.mat[5] == 1 && m.mat[10] == 1 && m.mat[1] == 0 && m.mat[4] == 0 && m.mat[8] == 0 &&
               m.mat[9] == 0;
    }

private:
    RecordingGrid() = default;
    bool active_ = false;
    std::vector<std::string>* log_ = nullptr;
    VXNode* target_ = nullptr;
    vxMat4 modelView_{};
};

/// Visits node, placed at (1, 2) in a parent at (10, 20), through an inactive and then an
/// active grid. Only the active grid is called, once before and once after with the node, and
/// the node drew at `drawnAt`: (11, 22) when the visit applies the ancestors after the
/// capture began (batches, render texture), (1, 2) when it does not (plain nodes).
inline void expectVisitDrawsThroughAnActiveGrid(VXNode* node, CGPoint drawnAt) {
    VXNode* parent = VXNode::node();
    parent->setPosition(CGPointMake(10, 20));
    parent->addChild(node);
    node->setPosition(CGPointMake(1, 2));
    std::vector<std::string> log;

    node->setGrid(RecordingGrid::grid(false, &log).get());
    node->visit();
    EXPECT_TRUE(log.empty()) << "an inactive grid is not drawn through";

    Ref<RecordingGrid> grid = RecordingGrid::grid(true, &log);
    node->setGrid(grid.get());
    EXPECT_EQ(node->grid(), grid.get());
    node->visit();
    EXPECT_EQ(log, (std::vector<std::string>{"grid.before", "grid.after"}));
    EXPECT_EQ(grid->target(), node);
    EXPECT_FLOAT_EQ(float(grid->translation().x), float(drawnAt.x));
    EXPECT_FLOAT_EQ(float(grid->translation().y), float(drawnAt.y));
    node->setGrid(nullptr);
}
