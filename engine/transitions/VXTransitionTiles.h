#pragma once
// Transitions through a tiled grid effect. VXTransitionTurnOffTiles turns the outgoing
// scene's tiles off in the same order at every run (seed 0); the fade transitions shrink
// them away toward a corner or an edge; the split transitions slide three columns (or rows)
// of the whole picture apart, swap the scenes and slide them back together. Each ends with
// its grid switched off before the hand-over. Main thread only.

// Vexel
#include "engine/transitions/VXTransitionEaseScene.h"
#include "engine/transitions/VXTransitionScene.h"
#include "platform/CGGeometry.h"

/// The grid of the tile transitions: (int)(12 × width / height) by 12 tiles.
CGSize vxTransitionTileGrid();

/// The outgoing scene's tiles go off one by one.
class VXTransitionTurnOffTiles : public VXTransitionOf<VXTransitionTurnOffTiles>, public VXTransitionEaseScene {
    VX_CLASS(VXTransitionTurnOffTiles)

public:
    void onEnter() override;
    /// The action itself.
    VXActionInterval* easeActionWithAction(VXActionInterval* action) override;

protected:
    VXTransitionTurnOffTiles() = default;
    /// The outgoing scene on top, so its tiles uncover the incoming one.
    void sceneOrder() override { _inSceneOnTop = false; }
};

/// The picture splits into three columns that slide up and down out of the window and back.
class VXTransitionSplitCols : public VXTransitionOf<VXTransitionSplitCols>, public VXTransitionEaseScene {
    VX_CLASS(VXTransitionSplitCols)

public:
    void onEnter() override;
    /// A split of three columns over half the duration.
    virtual VXActionInterval* action();
    /// An ease-in-out of rate 3.
    VXActionInterval* easeActionWithAction(VXActionInterval* action) override;

protected:
    VXTransitionSplitCols() = default;
};

/// The picture splits into three rows that slide left and right out of the window and back.
class VXTransitionSplitRows : public VXTransitionOf<VXTransitionSplitRows, VXTransitionSplitCols> {
    VX_CLASS(VXTransitionSplitRows)

public:
    /// A split of three rows over half the duration.
    VXActionInterval* action() override;

protected:
    VXTransitionSplitRows() = default;
};

/// The outgoing scene's tiles shrink away toward the top right.
class VXTransitionFadeTR : public VXTransitionOf<VXTransitionFadeTR>, public VXTransitionEaseScene {
    VX_CLASS(VXTransitionFadeTR)

public:
    void onEnter() override;
    /// The tile fade of this transition over the duration.
    virtual VXActionInterval* actionWithSize(CGSize size);
    /// The action itself.
    VXActionInterval* easeActionWithAction(VXActionInterval* action) override;

protected:
    VXTransitionFadeTR() = default;
    void sceneOrder() override { _inSceneOnTop = false; }
};

/// Toward the bottom left.
class VXTransitionFadeBL : public VXTransitionOf<VXTransitionFadeBL, VXTransitionFadeTR> {
    VX_CLASS(VXTransitionFadeBL)

public:
    VXActionInterval* actionWithSize(CGSize size) override;

protected:
    VXTransitionFadeBL() = default;
};

/// Row by row upward.
class VXTransitionFadeUp : public VXTransitionOf<VXTransitionFadeUp, VXTransitionFadeTR> {
    VX_CLASS(VXTransitionFadeUp)

public:
    VXActionInterval* actionWithSize(CGSize size) override;

protected:
    VXTransitionFadeUp() = default;
};

/// Row by row downward.
class VXTransitionFadeDown : public VXTransitionOf<VXTransitionFadeDown, VXTransitionFadeTR> {
    VX_CLASS(VXTransitionFadeDown)

public:
    VXActionInterval* actionWithSize(CGSize size) override;

protected:
    VXTransitionFadeDown() = default;
};
