#pragma once
// The base of everything a menu hit-tests, selects and activates: an activation block, the
// enabled and selected flags and the active area (the content rectangle, kept in step with
// every content-size change).
//
// A target-and-selector activation does not retain the target, and the item forgets it at
// cleanup whatever releaseBlockAtCleanup says, so a cleaned-up item never calls into a
// target that may be gone. The block given directly is dropped at cleanup unless
// setReleaseBlockAtCleanup(false) was given. Main thread only.

// STD
#include <cstdint>
#include <functional>

// Vexel
#include "engine/runtime/VXNodeRGBA.h"
#include "engine/base/VXSelector.h"

class VXMenuItem;

/// Activation: called with the item that was activated.
using VXMenuItemBlock = std::function<void(VXMenuItem* sender)>;

class VXMenuItem : public VXNodeRGBA {
    VX_CLASS(VXMenuItem)

public:
    /// Sends selector to target with the item as its argument; the target is not retained.
    static VXMenuItem* itemWithTarget(VXObject* target, VXSelector<VXObject*> selector);
    static VXMenuItem* itemWithBlock(VXMenuItemBlock block);
    /// No activation.
    bool init() override;
    bool initWithTarget(VXObject* target, VXSelector<VXObject*> selector);
    /// The node defaults, anchor (0.5, 0.5), enabled, not selected; block may be empty.
    bool initWithBlock(VXMenuItemBlock block);

    /// Also makes the active area (0, 0, width, height).
    void setContentSize(CGSize size) override;
    /// The hit area in the item's node space, points.
    CGRect activeArea() const { return _activeArea; }
    void setActiveArea(CGRect area) { _activeArea = area; }

    virtual void selected() { _isSelected = true; }
    virtual void unselected() { _isSelected = false; }
    bool isSelected() const { return _isSelected; }
    /// Calls the block with the item, when enabled and a block is set.
    virtual void activate();
    virtual void setIsEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    void setBlock(VXMenuItemBlock block);
    /// Replaces the activation by selector sent to target (not retained).
    void setTarget(VXObject* target, VXSelector<VXObject*> selector);
    /// The activation's target; nullptr for a block, and after cleanup.
    VXObject* target() const { return _target; }

    /// Drops the target, and the block when releaseBlockAtCleanup; then the node's cleanup.
    void cleanup() override;
    bool releaseBlockAtCleanup() const { return _releaseBlockAtCleanup; }
    void setReleaseBlockAtCleanup(bool release) { _releaseBlockAtCleanup = release; }

    /// Older names: the zero rectangle, and nothing.
    CGRect rect() const { return CGRectZero; }
    void setRect(CGRect) {}

protected:
    VXMenuItem() = default;
    /// The target form of the subclasses' initialisers: after a successful block-less
    /// initialisation, the activation becomes selector sent to target.
    bool withTarget(bool initialised, VXObject* target, VXSelector<VXObject*> selector);

    VXMenuItemBlock _block;
    bool _isEnabled = true;
    bool _isSelected = false;
    bool _releaseBlockAtCleanup = true;
    CGRect _activeArea;

private:
    VXObject* _target = nullptr;  // not retained; cleared at cleanup
    VXSelector<VXObject*> _selector;
};
