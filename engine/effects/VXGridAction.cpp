/*
 * Grid actions share one start-up path here. Initialisation stores the grid size after the
 * interval init succeeds. copy and reverse go through the virtual sameWith, so a subclass produces
 * its own class. startWithTarget either takes over a node grid marked for reuse or puts a grid
 * made by the subclass's grid() on the node. The vertex and tile accessors look up the target's
 * grid on every call and fall back to zeroed values when it has none of the right class.
 */
#include "engine/effects/VXGridAction.h"

// Vexel
#include "engine/actions/VXReverseTime.h"
#include "engine/actions/vxActionTargets.h"
#include "engine/base/VXException.h"
#include "platform/Log.h"

namespace {

// Marked noreturn so grid and fitsGrid compile without a return statement; a class that does not
// override them throws a VXException when they are called.
[[noreturn]] void abstractCalled() { throw VXException("GridBase", "Abstract class needs implementation"); }

}  // namespace

bool VXGridAction::initWithDuration(double duration, CGSize gridSize) {
    // On failure _gridSize is left untouched, so a refused action keeps its zero default size.
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _gridSize = gridSize;
    return true;
}

VXGridBase* VXGridAction::grid() const { abstractCalled(); }

bool VXGridAction::fitsGrid(VXGridBase*) const { abstractCalled(); }

VXGridAction* VXGridAction::sameWith(double duration, CGSize gridSize) const {
    return vxGridActionWith<VXGridAction>(duration, gridSize);
}

VXActionInterval* VXGridAction::copy() const { return sameWith(_duration, _gridSize); }

// Goes through the virtual copy, so a subclass that overrides copy carries its own parameters into
// the reversed action.
VXActionInterval* VXGridAction::reverse() const { return VXReverseTime::actionWithAction(copy()); }

void VXGridAction::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    VXNode* node = vxTargetNode(target);
    auto* current = dynamic_cast<VXGridBase*>(node->grid());
    // A positive reuse count means the deformed mesh is to be kept. The grid must still be active
    // and must match this action's size and kind, otherwise starting throws instead of deforming a
    // mismatched mesh.
    if (current && current->reuseGrid() > 0) {
        const CGSize size = current->gridSize();
        if (!current->active() || size.width != _gridSize.width || size.height != _gridSize.height ||
            !fitsGrid(current)) {
            throw VXException("GridBase", "Cannot reuse grid");
        }
        // reuse copies the current vertices over the originals and uses up one count, so this
        // action deforms from where the previous one stopped.
        current->reuse();
        return;
    }
    // An active grid being replaced is switched off first, which re-applies the director's
    // projection.
    if (current && current->active()) current->setActive(false);
    // Made only here, when no grid is taken over; a grid that cannot be made is never switched on.
    VXGridBase* made = grid();
    if (!made) logLine("%s: no %gx%g grid for the node, drawn as it is", className(), _gridSize.width, _gridSize.height);
    node->setGrid(made);
    if (made) made->setActive(true);
}

// Continuous mesh.

_vxVertex3F VXGrid3DAction::vertex(CGPoint position) const {
    // Looked up on each call rather than cached, so it follows whichever grid the node holds now;
    // without a VXGrid3D the result is an all-zero vertex.
    VXGrid3D* g = targetGrid<VXGrid3D>();
    return g ? g->vertex(position) : _vxVertex3F{};
}

_vxVertex3F VXGrid3DAction::originalVertex(CGPoint position) const {
    VXGrid3D* g = targetGrid<VXGrid3D>();
    return g ? g->originalVertex(position) : _vxVertex3F{};
}

void VXGrid3DAction::setVertex(CGPoint position, _vxVertex3F vertex) {
    if (VXGrid3D* g = targetGrid<VXGrid3D>()) g->setVertex(position, vertex);
}

// Tiled mesh.

_vxQuad3 VXTiledGrid3DAction::tile(CGPoint position) const {
    VXTiledGrid3D* g = targetGrid<VXTiledGrid3D>();
    return g ? g->tile(position) : _vxQuad3{};
}

_vxQuad3 VXTiledGrid3DAction::originalTile(CGPoint position) const {
    VXTiledGrid3D* g = targetGrid<VXTiledGrid3D>();
    return g ? g->originalTile(position) : _vxQuad3{};
}

void VXTiledGrid3DAction::setTile(CGPoint position, const _vxQuad3& coords) {
    if (VXTiledGrid3D* g = targetGrid<VXTiledGrid3D>()) g->setTile(position, coords);
}

void VXTiledGrid3DAction::turnOnTile(CGPoint position) { setTile(position, originalTile(position)); }

void VXTiledGrid3DAction::turnOffTile(CGPoint position) { setTile(position, _vxQuad3{}); }
