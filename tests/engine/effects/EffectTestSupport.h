#pragma once
// Grid actions run on a plain node of the 320 × 480 window, updated by hand without drawing,
// and the vertices or tiles they left read back from the node's grid.

// STD
#include <cmath>
#include <functional>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/effects/VXGridAction.h"
#include "engine/runtime/VXNode.h"
#include "tests/support/DirectorViewTest.h"

class EffectTest : public DirectorViewTest {
protected:
    /// Starts action on the test's node (kept for the test) and answers it.
    template <class A>
    A* start(A* action) {
        EXPECT_NE(action, nullptr);
        action->startWithTarget(node);
        return action;
    }
    VXGrid3D* grid3D() const { return dynamic_cast<VXGrid3D*>(node->grid()); }
    VXTiledGrid3D* tiledGrid() const { return dynamic_cast<VXTiledGrid3D*>(node->grid()); }

    /// Every vertex (or tile corner) of the node's grid is a finite number.
    void expectAllFinite() const {
        const auto finite = [](const _vxVertex3F& v) {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        };
        if (VXGrid3D* g = grid3D()) {
            const CGSize s = g->gridSize();
            for (double i = 0; i <= s.width; ++i)
                for (double j = 0; j <= s.height; ++j) EXPECT_TRUE(finite(g->vertex({i, j}))) << i << ", " << j;
        }
        if (VXTiledGrid3D* g = tiledGrid()) {
            const CGSize s = g->gridSize();
            for (double i = 0; i < s.width; ++i)
                for (double j = 0; j < s.height; ++j) {
                    const _vxQuad3 q = g->tile({i, j});
                    EXPECT_TRUE(finite(q.bl) && finite(q.br) && finite(q.tl) && finite(q.tr)) << i << ", " << j;
                }
        }
    }

    VXNode* node = VXNode::node();
};
