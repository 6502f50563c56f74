#pragma once
// The effects that move the tiles of the tiled mesh apart: shake, shatter, shuffle, fade out
// toward a corner or an edge, turn off one by one, wave, jump, split into rows or columns.
// Tile number k is column k / h, row k mod h. Every random number comes from the effects'
// own generator (vxEffectRandom), so seeding a shuffle never changes the game's deals.
// Updates do not allocate; the shuffle and turn-off orders are made at start. Main thread only.

// STD
#include <cstdint>
#include <vector>

// Vexel
#include "engine/effects/VXAmplitudeEffect.h"
#include "engine/effects/VXGridAction.h"

/// What the shaky and shattered tiles share: a range and whether z shakes too. A: the effect.
template <class A>
class VXShakenTiles : public VXTiledGrid3DAction {
public:
    static A* actionWithDuration(double duration, CGSize gridSize, int32_t range, bool shakeZ) {
        return vxCreate<A>([&](A& a) { return a.initWithDuration(duration, gridSize, range, shakeZ); });
    }
    bool initWithDuration(double duration, CGSize gridSize, int32_t range, bool shakeZ) {
        if (!VXGridAction::initWithDuration(duration, gridSize)) return false;
        _randrange = range;
        _shakeZ = shakeZ;
        return true;
    }
    /// Older argument order.
    static A* actionWithRange(int32_t range, bool shakeZ, CGSize gridSize, double duration) {
        return actionWithDuration(duration, gridSize, range, shakeZ);
    }
    bool initWithRange(int32_t range, bool shakeZ, CGSize gridSize, double duration) {
        return initWithDuration(duration, gridSize, range, shakeZ);
    }
    VXActionInterval* copy() const override { return actionWithDuration(_duration, _gridSize, _randrange, _shakeZ); }

protected:
    VXShakenTiles() = default;
    /// Every corner of every tile moved from its original place by −range…range − 1: x of
    /// bl, br, tl, tr, then y, then z when asked. No move below range 1.
    void shakeTiles();

    int32_t _randrange = 0;
    bool _shakeZ = false;
};

/// Tiles torn apart anew at every update.
class VXShakyTiles3D : public VXShakenTiles<VXShakyTiles3D> {
    VX_CLASS(VXShakyTiles3D)

public:
    void update(double t) override;

protected:
    VXShakyTiles3D() = default;
};

/// Tiles torn apart at the first update after a start, then left where they fell.
class VXShatteredTiles3D : public VXShakenTiles<VXShatteredTiles3D> {
    VX_CLASS(VXShatteredTiles3D)

public:
    /// A start shatters the fresh grid again.
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXShatteredTiles3D() = default;

private:
    bool _once = false;
};

/// What the shuffle and turn-off effects share: a seed and an order of tile numbers made at start.
class VXTileOrderAction : public VXTiledGrid3DAction {
    VX_CLASS(VXTileOrderAction)

public:
    /// seed: restarts the effects' generator at start, except 0xFFFFFFFF (keeps its sequence).
    bool initWithDuration(double duration, CGSize gridSize, uint32_t seed);
    bool initWithDuration(double duration, CGSize gridSize) { return initWithDuration(duration, gridSize, 0); }
    bool initWithSeed(int32_t seed, CGSize gridSize, double duration) {
        return initWithDuration(duration, gridSize, static_cast<uint32_t>(seed));
    }

    /// Fills the order with 0 … w·h − 1 and shuffles it.
    void startWithTarget(VXObject* target) override;
    /// For k from count − 1 down to 0, swaps element k with element random mod (k + 1).
    virtual void shuffle(uint64_t* array, uint64_t count);

    uint32_t seed() const { return _seed; }
    const std::vector<uint64_t>& tilesOrder() const { return _tilesOrder; }

protected:
    VXTileOrderAction() = default;
    /// The grid position of tile number k.
    CGPoint tilePosition(uint64_t k) const;

    uint32_t _seed = 0;
    uint64_t _tilesCount = 0;
    std::vector<uint64_t> _tilesOrder;
};

/// Every tile slides to the place of the tile the shuffle put in its slot.
class VXShuffleTiles : public VXTileOrderAction {
    VX_CLASS(VXShuffleTiles)

public:
    /// Where a tile is and must go, in tiles.
    struct Tile {
        CGPoint position;
        CGPoint startPosition;
        CGSize delta;
    };

    static VXShuffleTiles* actionWithDuration(double duration, CGSize gridSize, uint32_t seed);
    static VXShuffleTiles* actionWithSeed(int32_t seed, CGSize gridSize, double duration) {
        return actionWithDuration(duration, gridSize, static_cast<uint32_t>(seed));
    }

    VXShuffleTiles* copy() const override { return actionWithDuration(_duration, _gridSize, _seed); }
    /// Shuffles the order and makes the tile records.
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

    /// The signed move from position to the slot of its tile in the order, in whole tiles.
    virtual CGSize getDelta(CGSize position) const;
    /// The original tile at position, moved by the tile's displacement in whole points.
    virtual void placeTile(CGPoint position, const Tile& tile);

protected:
    VXShuffleTiles() = default;

private:
    std::vector<Tile> _tiles;
};

/// Tiles disappear one by one in a shuffled order.
class VXTurnOffTiles : public VXTileOrderAction {
    VX_CLASS(VXTurnOffTiles)

public:
    static VXTurnOffTiles* actionWithDuration(double duration, CGSize gridSize, uint32_t seed);
    static VXTurnOffTiles* actionWithDuration(double duration, CGSize gridSize) {
        return actionWithDuration(duration, gridSize, 0);
    }
    static VXTurnOffTiles* actionWithSeed(int32_t seed, CGSize gridSize, double duration) {
        return actionWithDuration(duration, gridSize, static_cast<uint32_t>(seed));
    }

    VXTurnOffTiles* copy() const override { return actionWithDuration(_duration, _gridSize, _seed); }
    /// The first (count · t) tiles of the order off, the others on.
    void update(double t) override;

protected:
    VXTurnOffTiles() = default;
};

/// Tiles shrink away toward the top right, the farthest from it last.
class VXFadeOutTRTiles : public VXGridActionClass<VXFadeOutTRTiles, VXTiledGrid3DAction> {
    VX_CLASS(VXFadeOutTRTiles)

public:
    /// Per tile: distance 0 off, below 1 shrunk, else on.
    void update(double t) override;

    /// How much of the tile at position still shows at time t (1 or more: all of it).
    virtual float testFunc(CGSize position, double t) const;
    /// The original tile shrunk toward its centre by 1 − distance.
    virtual void transformTile(CGPoint position, float distance);

protected:
    VXFadeOutTRTiles() = default;
    /// The original tile at position with its corners moved inward by (dx, dy).
    void shrinkTile(CGPoint position, float dx, float dy);
};

/// Tiles shrink away toward the bottom left.
class VXFadeOutBLTiles : public VXGridActionClass<VXFadeOutBLTiles, VXFadeOutTRTiles> {
    VX_CLASS(VXFadeOutBLTiles)

public:
    float testFunc(CGSize position, double t) const override;

protected:
    VXFadeOutBLTiles() = default;
};

/// Rows flatten away upward.
class VXFadeOutUpTiles : public VXGridActionClass<VXFadeOutUpTiles, VXFadeOutTRTiles> {
    VX_CLASS(VXFadeOutUpTiles)

public:
    float testFunc(CGSize position, double t) const override;
    /// Shrinks in y only.
    void transformTile(CGPoint position, float distance) override;

protected:
    VXFadeOutUpTiles() = default;
};

/// Rows flatten away downward.
class VXFadeOutDownTiles : public VXGridActionClass<VXFadeOutDownTiles, VXFadeOutUpTiles> {
    VX_CLASS(VXFadeOutDownTiles)

public:
    float testFunc(CGSize position, double t) const override;

protected:
    VXFadeOutDownTiles() = default;
};

/// Tiles rise and fall in z in waves across the picture.
class VXWavesTiles3D : public VXWaveEffect<VXWavesTiles3D, VXTiledGrid3DAction> {
    VX_CLASS(VXWavesTiles3D)

public:
    /// z of every corner = sin(2π·t·waves + 0.01·(bl.x + bl.y)) · A.
    void update(double t) override;

protected:
    VXWavesTiles3D() = default;
};

/// Neighbouring tiles jump in z in opposite phase.
class VXJumpTiles3D : public VXWaveEffect<VXJumpTiles3D, VXTiledGrid3DAction> {
    VX_CLASS(VXJumpTiles3D)

public:
    static VXJumpTiles3D* actionWithJumps(int32_t jumps, float amplitude, CGSize gridSize, double duration) {
        return actionWithWaves(jumps, amplitude, gridSize, duration);
    }
    bool initWithJumps(int32_t jumps, float amplitude, CGSize gridSize, double duration) {
        return initWithWaves(jumps, amplitude, gridSize, duration);
    }
    void update(double t) override;

protected:
    VXJumpTiles3D() = default;
};

/// What the row and column splits share: the window size taken at start, even lines one way.
class VXSplitTiles : public VXTiledGrid3DAction {
    VX_CLASS(VXSplitTiles)

public:
    /// Remembers the window size in pixels.
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXSplitTiles() = default;
    /// Rows slide in x, columns in y.
    virtual bool splitsColumns() const { return false; }

    CGSize _winSize{};
};

/// Rows slide out of the window, even rows left, odd rows right.
class VXSplitRows : public VXSplitTiles {
    VX_CLASS(VXSplitRows)

public:
    static VXSplitRows* actionWithDuration(double duration, uint64_t rows);
    /// Grid 1 × rows.
    bool initWithDuration(double duration, uint64_t rows);
    static VXSplitRows* actionWithRows(int32_t rows, double duration) {
        return actionWithDuration(duration, static_cast<uint64_t>(rows));
    }
    bool initWithRows(int32_t rows, double duration) { return initWithDuration(duration, static_cast<uint64_t>(rows)); }

    VXSplitRows* copy() const override { return actionWithDuration(_duration, rows()); }

protected:
    VXSplitRows() = default;
};

/// Columns slide out of the window, even columns down, odd columns up.
class VXSplitCols : public VXSplitTiles {
    VX_CLASS(VXSplitCols)

public:
    static VXSplitCols* actionWithDuration(double duration, uint64_t cols);
    /// Grid cols × 1.
    bool initWithDuration(double duration, uint64_t cols);
    static VXSplitCols* actionWithCols(int32_t cols, double duration) {
        return actionWithDuration(duration, static_cast<uint64_t>(cols));
    }
    bool initWithCols(int32_t cols, double duration) { return initWithDuration(duration, static_cast<uint64_t>(cols)); }

    VXSplitCols* copy() const override { return actionWithDuration(_duration, columns()); }

protected:
    VXSplitCols() = default;
    bool splitsColumns() const override { return true; }
};
