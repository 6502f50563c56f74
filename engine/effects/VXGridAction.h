#pragma once
// Grid actions: interval actions that put a grid on their target node when they start and
// rewrite its vertices at every update, so the node's picture bends or breaks into tiles.
// VXGrid3DAction works on the continuous mesh, VXTiledGrid3DAction on separate tiles.
//
// A grid is made only when the action does not take over the node's grid; one that cannot be
// made leaves the node without a grid (logged) and the updates change nothing.
// Main thread only.

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/effects/VXGrid3D.h"
#include "engine/effects/VXTiledGrid3D.h"
#include "engine/runtime/VXNode.h"
#include "platform/CGGeometry.h"

class VXGridAction : public VXActionInterval {
    VX_CLASS(VXGridAction)

public:
    /// duration in seconds; gridSize in whole tiles.
    bool initWithDuration(double duration, CGSize gridSize);
    /// Older argument order.
    bool initWithSize(CGSize gridSize, double duration) { return initWithDuration(duration, gridSize); }

    /// The grid this action needs, new and autoreleased (nullptr when it cannot be made);
    /// abstract here (throws VXException "GridBase").
    virtual VXGridBase* grid() const;
    /// Whether grid is of the kind this action draws on; abstract here.
    virtual bool fitsGrid(VXGridBase* grid) const;

    /// Takes over the node's grid when it is marked for reuse (throws VXException "GridBase"
    /// / "Cannot reuse grid" when it is inactive, of another size or kind); otherwise puts a
    /// new grid on the node and switches it on.
    void startWithTarget(VXObject* target) override;
    /// Same class, duration and grid size; effects with parameters override it.
    VXActionInterval* copy() const override;
    /// A VXReverseTime around a copy of this action.
    VXActionInterval* reverse() const override;

    CGSize gridSize() const { return _gridSize; }
    void setGridSize(CGSize gridSize) { _gridSize = gridSize; }

protected:
    VXGridAction() = default;

    /// A new unstarted action of this class with this duration and grid size.
    virtual VXGridAction* sameWith(double duration, CGSize gridSize) const;
    /// The target node's grid (nullptr when it has none or it is not a G).
    template <class G>
    G* targetGrid() const;
    /// Calls f(i, j) for every whole grid position, column by column, 0…columns − 1 by 0…rows − 1.
    template <class F>
    void forEachPosition(uint64_t columns, uint64_t rows, F&& f) const {
        for (uint64_t i = 0; i < columns; ++i) {
            for (uint64_t j = 0; j < rows; ++j) f(i, j);
        }
    }
    uint64_t columns() const { return static_cast<uint64_t>(_gridSize.width); }
    uint64_t rows() const { return static_cast<uint64_t>(_gridSize.height); }

    CGSize _gridSize{};
};

/// Makes a grid action of class A through initWithDuration(duration, gridSize).
template <class A>
A* vxGridActionWith(double duration, CGSize gridSize) {
    return vxCreate<A>([&](A& a) { return a.initWithDuration(duration, gridSize); });
}

/// What a grid action class A (derived from Base) made by the grid action's own initialiser
/// shares: its class-level constructor and copies of its own class.
template <class A, class Base>
class VXGridActionClass : public Base {
public:
    static A* actionWithDuration(double duration, CGSize gridSize) { return vxGridActionWith<A>(duration, gridSize); }

protected:
    VXGridActionClass() = default;
    VXGridAction* sameWith(double duration, CGSize gridSize) const override {
        return actionWithDuration(duration, gridSize);
    }
};

/// Grid actions drawing on grids of class G.
template <class G>
class VXGridActionOn : public VXGridAction {
public:
    /// A new G of the action's grid size.
    VXGridBase* grid() const override { return G::gridWithSize(_gridSize); }
    /// A G or a subclass of it.
    bool fitsGrid(VXGridBase* grid) const override { return dynamic_cast<G*>(grid) != nullptr; }

protected:
    VXGridActionOn() = default;
};

/// Grid actions on the continuous mesh.
class VXGrid3DAction : public VXGridActionOn<VXGrid3D> {
    VX_CLASS(VXGrid3DAction)

public:
    static VXGrid3DAction* actionWithDuration(double duration, CGSize gridSize) {
        return vxGridActionWith<VXGrid3DAction>(duration, gridSize);
    }

    /// Forward to the target's grid; zeros (and nothing set) without one. Positions outside
    /// the grid throw VXException.
    _vxVertex3F vertex(CGPoint position) const;
    _vxVertex3F originalVertex(CGPoint position) const;
    void setVertex(CGPoint position, _vxVertex3F vertex);

protected:
    VXGrid3DAction() = default;
    VXGridAction* sameWith(double duration, CGSize gridSize) const override { return actionWithDuration(duration, gridSize); }

    /// For every vertex (i, j), i outer: v = original vertex, f(i, j, v), written back.
    /// Nothing without a grid on the target.
    template <class F>
    void deformVertices(F&& f) {
        VXGrid3D* g = targetGrid<VXGrid3D>();
        if (!g) return;
        forEachPosition(columns() + 1, rows() + 1, [&](uint64_t i, uint64_t j) {
            const CGPoint p{double(i), double(j)};
            _vxVertex3F v = g->originalVertex(p);
            f(i, j, v);
            g->setVertex(p, v);
        });
    }
};

/// Grid actions on the tiled mesh.
class VXTiledGrid3DAction : public VXGridActionOn<VXTiledGrid3D> {
    VX_CLASS(VXTiledGrid3DAction)

public:
    static VXTiledGrid3DAction* actionWithDuration(double duration, CGSize gridSize) {
        return vxGridActionWith<VXTiledGrid3DAction>(duration, gridSize);
    }

    /// Forward to the target's grid; a quad of zeros (and nothing set) without one.
    /// Positions outside the grid throw VXException.
    _vxQuad3 tile(CGPoint position) const;
    _vxQuad3 originalTile(CGPoint position) const;
    void setTile(CGPoint position, const _vxQuad3& coords);
    /// Writes the original tile back.
    virtual void turnOnTile(CGPoint position);
    /// Writes a quad of zeros: the tile disappears.
    virtual void turnOffTile(CGPoint position);

protected:
    VXTiledGrid3DAction() = default;
    VXGridAction* sameWith(double duration, CGSize gridSize) const override { return actionWithDuration(duration, gridSize); }

    /// For every tile (i, j), i outer: q = original tile, f(i, j, q), written back.
    /// Nothing without a grid on the target.
    template <class F>
    void rewriteTiles(F&& f) {
        VXTiledGrid3D* g = targetGrid<VXTiledGrid3D>();
        if (!g) return;
        forEachPosition(columns(), rows(), [&](uint64_t i, uint64_t j) {
            const CGPoint p{double(i), double(j)};
            _vxQuad3 q = g->originalTile(p);
            f(i, j, q);
            g->setTile(p, q);
        });
    }
};

template <class G>
G* VXGridAction::targetGrid() const {
    auto* node = dynamic_cast<VXNode*>(_target);
    return node ? dynamic_cast<G*>(node->grid()) : nullptr;
}
