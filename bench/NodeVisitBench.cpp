// Visit of a 10,000-node tree (100 parents of 99 children, z-orders mixed so every
// parent sorts) without drawing: the cost of the transform, the sort check and the
// matrix stack per node. Positions change each frame so every transform is rebuilt.
// Reports CPU time per visit of the whole tree.

// STD
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXNode.h"
#include "engine/base/vxMatrixStack.h"

namespace {

void BM_NodeVisit(benchmark::State& state) {
    VXAutoreleasePool pool;
    Ref<VXNode> root = vxNew<VXNode>();
    std::vector<VXNode*> nodes;
    for (int p = 0; p < 100; ++p) {
        VXNode* parent = VXNode::node();
        root->addChild(parent, p % 5 - 2);
        nodes.push_back(parent);
        for (int c = 0; c < 99; ++c) {
            VXNode* child = VXNode::node();
            child->setContentSize({10, 10});
            child->setAnchorPoint({0.5, 0.5});
            child->setRotation(static_cast<float>(c));
            parent->addChild(child, c % 7 - 3);
            nodes.push_back(child);
        }
    }
    matrixMode(VX_MODELVIEW);
    loadIdentity();
    double x = 0;
    for (auto _ : state) {
        x += 1;
        for (VXNode* node : nodes) node->setPosition({x, x});
        root->visit();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes.size() + 1));
    root.reset();
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_NodeVisit)->Unit(benchmark::kMicrosecond);

}  // namespace
