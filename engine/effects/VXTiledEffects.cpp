/*
 * Tiled-grid effects live here: random shaking, shuffling, turning tiles off in random order,
 * fading tiles out along a direction, waves, jumps, and splitting rows or columns apart. Each
 * update starts from the original tiles, through rewriteTiles or originalTile, or writes zero
 * quads, so frames never accumulate. Randomness comes from vxEffectRandom. The tile-order actions
 * seed it at start unless given kKeepSequence.
 */
#include "engine/effects/VXTiledEffects.h"

// STD
#include <cmath>
#include <utility>

// Vexel
#include "engine/effects/vxEffectRandom.h"
#include "engine/runtime/VXDirector.h"

namespace {

constexpr uint32_t kKeepSequence = 0xFFFFFFFF;

/// d^6 in single precision.
float sixthPower(double d) { return std::pow(static_cast<float>(d), 6.0f); }

/// Adds (dx, dy, 0) to every corner.
void moveQuad(_vxQuad3& q, float dx, float dy) {
    for (_vxVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        v->x += dx;
        v->y += dy;
    }
}

}  // namespace

// Shaky and shattered tiles

template <class A>
void VXShakenTiles<A>::shakeTiles() {
    // Every corner coordinate gets its own offset added to the original tile, so tiles jitter and
    // distort without drifting between frames.
    rewriteTiles([&](uint64_t, uint64_t, _vxQuad3& q) {
        for (float* c : {&q.bl.x, &q.br.x, &q.tl.x, &q.tr.x, &q.bl.y, &q.br.y, &q.tl.y, &q.tr.y}) {
            *c += vxEffectOffset(_randrange);
        }
        if (!_shakeZ) return;
        for (float* c : {&q.bl.z, &q.br.z, &q.tl.z, &q.tr.z}) *c += vxEffectOffset(_randrange);
    });
}

template class VXShakenTiles<VXShakyTiles3D>;
template class VXShakenTiles<VXShatteredTiles3D>;

void VXShakyTiles3D::update(double) { shakeTiles(); }

void VXShatteredTiles3D::startWithTarget(VXObject* target) {
    VXShakenTiles::startWithTarget(target);
    // Cleared on each start, so a restarted action shatters again.
    _once = false;
}

void VXShatteredTiles3D::update(double) {
    // Shatters at the first update only; later updates leave the tiles where they landed.
    if (_once) return;
    shakeTiles();
    _once = true;
}

// Tile orders

bool VXTileOrderAction::initWithDuration(double duration, CGSize gridSize, uint32_t seed) {
    if (!VXGridAction::initWithDuration(duration, gridSize)) return false;
    _seed = seed;
    _tilesCount = 0;
    _tilesOrder.clear();
    return true;
}

void VXTileOrderAction::startWithTarget(VXObject* target) {
    VXTiledGrid3DAction::startWithTarget(target);
    // The same seed gives the same order at every start; kKeepSequence continues the current
    // random sequence.
    if (_seed != kKeepSequence) vxEffectSeed(_seed);
    // Tiles are numbered column by column, k = i × rows + j, which tilePosition undoes.
    _tilesCount = columns() * rows();
    _tilesOrder.resize(_tilesCount);
    for (uint64_t k = 0; k < _tilesCount; ++k) _tilesOrder[k] = k;
    shuffle(_tilesOrder.data(), _tilesCount);
}

void VXTileOrderAction::shuffle(uint64_t* array, uint64_t count) {
    // k-- > 0 runs k from count − 1 down to 0 without wrapping the unsigned counter. Each k swaps
    // with a random index in 0…k, and a count of 0 does nothing.
    for (uint64_t k = count; k-- > 0;) {
        const auto j = static_cast<uint64_t>(vxEffectRandom()) % (k + 1);
        std::swap(array[k], array[j]);
    }
}

CGPoint VXTileOrderAction::tilePosition(uint64_t k) const {
    const uint64_t h = rows();
    // With 4 rows, k = 9 is column 2, row 1.
    return {double(k / h), double(k % h)};
}

// Shuffle

VXShuffleTiles* VXShuffleTiles::actionWithDuration(double duration, CGSize gridSize, uint32_t seed) {
    return vxCreate<VXShuffleTiles>([&](VXShuffleTiles& a) { return a.initWithDuration(duration, gridSize, seed); });
}

void VXShuffleTiles::startWithTarget(VXObject* target) {
    VXTileOrderAction::startWithTarget(target);
    _tiles.resize(_tilesCount);
    for (uint64_t k = 0; k < _tilesCount; ++k) {
        const CGPoint p = tilePosition(k);
        _tiles[k] = {p, p, getDelta({p.x, p.y})};
    }
}

CGSize VXShuffleTiles::getDelta(CGSize position) const {
    const uint64_t h = rows();
    const auto i = static_cast<uint64_t>(position.width), j = static_cast<uint64_t>(position.height);
    // The shuffled number at slot (i, j) names the tile's destination. With 4 rows, 9 at (0, 0)
    // gives a delta of (2, 1).
    const uint64_t m = _tilesOrder[i * h + j];
    // Signed: a tile may move left or down.
    return {double(m / h) - double(i), double(m % h) - double(j)};
}

void VXShuffleTiles::placeTile(CGPoint position, const Tile& tile) {
    VXTiledGrid3D* grid = targetGrid<VXTiledGrid3D>();
    if (!grid) return;
    _vxQuad3 q = grid->originalTile(position);
    const CGPoint step = grid->step();
    // The offset is in tiles, scaled to points by the grid step and truncated toward zero.
    moveQuad(q, static_cast<float>(std::trunc(tile.position.x * step.x)),
             static_cast<float>(std::trunc(tile.position.y * step.y)));
    grid->setTile(position, q);
}

void VXShuffleTiles::update(double t) {
    for (Tile& tile : _tiles) {
        // Linear in t: at t = 0.5 each tile is halfway along its delta.
        tile.position = {tile.delta.width * t, tile.delta.height * t};
        placeTile(tile.startPosition, tile);
    }
}

// Turn off

VXTurnOffTiles* VXTurnOffTiles::actionWithDuration(double duration, CGSize gridSize, uint32_t seed) {
    return vxCreate<VXTurnOffTiles>([&](VXTurnOffTiles& a) { return a.initWithDuration(duration, gridSize, seed); });
}

void VXTurnOffTiles::update(double t) {
    // How many tiles are off so far: with 40 tiles at t = 0.5, the first 20 in shuffled order are
    // off.
    const auto l = static_cast<uint64_t>(static_cast<double>(static_cast<float>(_tilesCount)) * t);
    for (uint64_t k = 0; k < _tilesCount; ++k) {
        const CGPoint p = tilePosition(_tilesOrder[k]);
        // Tiles from l onward are turned back on every update, so running backwards restores them.
        if (k < l) {
            turnOffTile(p);
        } else {
            turnOnTile(p);
        }
    }
}

// Fade out

void VXFadeOutTRTiles::update(double t) {
    forEachPosition(columns(), rows(), [&](uint64_t i, uint64_t j) {
        const CGPoint p{double(i), double(j)};
        const float d = testFunc({p.x, p.y}, t);
        // A d of 0 hides the tile, a d below 1 shrinks it, and a d of 1 or more shows it whole.
        if (d == 0) {
            turnOffTile(p);
        } else if (d < 1) {
            transformTile(p, d);
        } else {
            turnOnTile(p);
        }
    });
}

float VXFadeOutTRTiles::testFunc(CGSize position, double t) const {
    // On a 10×10 grid at t = 0.5, tile (5, 5) gives (10/10)^6 = 1 and stays whole, while (2, 2)
    // gives 0.4^6 ≈ 0.004. At t = 0, n is 0 and every tile is whole.
    const double n = _gridSize.width * t + _gridSize.height * t;
    return n == 0 ? 1.0f : sixthPower((position.width + position.height) / n);
}

// Moves every corner inward, so the tile shrinks about its centre; half a step collapses it.
void VXFadeOutTRTiles::shrinkTile(CGPoint position, float dx, float dy) {
    _vxQuad3 q = originalTile(position);
    q.bl.x += dx;
    q.bl.y += dy;
    q.br.x -= dx;
    q.br.y += dy;
    q.tl.x += dx;
    q.tl.y -= dy;
    q.tr.x -= dx;
    q.tr.y -= dy;
    setTile(position, q);
}

void VXFadeOutTRTiles::transformTile(CGPoint position, float distance) {
    VXTiledGrid3D* grid = targetGrid<VXTiledGrid3D>();
    if (!grid) return;
    // At d = 0.5 each corner moves in a quarter step, leaving the tile half as wide and high.
    const float f = 1 - distance;
    shrinkTile(position, static_cast<float>(grid->step().x / 2) * f, static_cast<float>(grid->step().y / 2) * f);
}

float VXFadeOutBLTiles::testFunc(CGSize position, double t) const {
    const double sum = position.width + position.height;
    // Tiles far from the origin fade first. Tile (0, 0) has a sum of 0 and stays whole.
    return sum == 0 ? 1.0f : sixthPower(((1 - t) * _gridSize.height + (1 - t) * _gridSize.width) / sum);
}

float VXFadeOutUpTiles::testFunc(CGSize position, double t) const {
    const double n = _gridSize.height * t;
    // Rows below height × t shrink or vanish; higher rows stay whole.
    return n == 0 ? 1.0f : sixthPower(position.height / n);
}

void VXFadeOutUpTiles::transformTile(CGPoint position, float distance) {
    VXTiledGrid3D* grid = targetGrid<VXTiledGrid3D>();
    if (!grid) return;
    // Shrinks vertically only, with the top and bottom edges closing in.
    shrinkTile(position, 0, static_cast<float>(grid->step().y / 2) * (1 - distance));
}

float VXFadeOutDownTiles::testFunc(CGSize position, double t) const {
    // Row 0 always stays whole; rows above (1 − t) × height shrink.
    return position.height == 0 ? 1.0f : sixthPower((1 - t) * _gridSize.height / position.height);
}

// Waves and jumps

void VXWavesTiles3D::update(double t) {
    const float a = strength();
    rewriteTiles([&](uint64_t, uint64_t, _vxQuad3& q) {
        // All four corners get one z, so each tile stays flat and only rises or falls. z depends
        // on the original bottom-left corner.
        const float z = vxWaveSine(t, _waves, (q.bl.x + q.bl.y) * 0.01f) * a;
        q.bl.z = q.br.z = q.tl.z = q.tr.z = z;
    });
}

void VXJumpTiles3D::update(double t) {
    const float a = strength();
    const double turns = t * static_cast<double>(_waves);
    // sin(π(1 + 2x)) = −sin(2πx), so checkerboard neighbours, chosen by the parity of i + j, move
    // oppositely.
    const float even = std::sin(static_cast<float>(2 * M_PI * turns)) * a;
    const float odd = std::sin(static_cast<float>(M_PI * (1 + 2 * turns))) * a;
    rewriteTiles([&](uint64_t i, uint64_t j, _vxQuad3& q) {
        const float dz = (i + j) % 2 ? odd : even;
        for (_vxVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->z += dz;
    });
}

// Splits

void VXSplitTiles::startWithTarget(VXObject* target) {
    VXTiledGrid3DAction::startWithTarget(target);
    // Read at start; split distances are measured in window pixels.
    _winSize = VXDirector::sharedDirector()->winSizeInPixels();
}

void VXSplitTiles::update(double t) {
    const bool cols = splitsColumns();
    const uint64_t lines = cols ? columns() : rows();
    for (uint64_t k = 0; k < lines; ++k) {
        const CGPoint p = cols ? CGPoint{double(k), 0} : CGPoint{0, double(k)};
        _vxQuad3 q = originalTile(p);
        // Alternate lines move in opposite directions, by t times the window's height for columns
        // or width for rows.
        const double distance = (cols ? _winSize.height : _winSize.width) * t * (k % 2 ? 1 : -1);
        for (_vxVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            // c aliases the coordinate along the split: y for columns, x for rows.
            float& c = cols ? v->y : v->x;
            c = static_cast<float>(double(c) + distance);
        }
        setTile(p, q);
    }
}

VXSplitRows* VXSplitRows::actionWithDuration(double duration, uint64_t rows) {
    return vxCreate<VXSplitRows>([&](VXSplitRows& a) { return a.initWithDuration(duration, rows); });
}

bool VXSplitRows::initWithDuration(double duration, uint64_t rows) {
    // A single column of the given rows, so each tile is a whole row.
    return VXGridAction::initWithDuration(duration, {1, double(rows)});
}

VXSplitCols* VXSplitCols::actionWithDuration(double duration, uint64_t cols) {
    return vxCreate<VXSplitCols>([&](VXSplitCols& a) { return a.initWithDuration(duration, cols); });
}

bool VXSplitCols::initWithDuration(double duration, uint64_t cols) {
    return VXGridAction::initWithDuration(duration, {double(cols), 1});
}
