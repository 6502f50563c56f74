#pragma once
// Board geometry: where the cells of an n × n board sit on the screen for the running
// device (phone or tablet), board size and long-screen layout. All values in points.

// STD
#include <cstdint>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

// Glintor
#include "game/board/GameStatus.h"

class StarPosition : public VXObject {
    VX_CLASS(StarPosition)

public:
    static Ref<StarPosition> positionWithBoardSize(int32_t n);
    bool init() { return true; }

    /// Fills every field for n (10, 12 or 15) from the device idiom, the long-screen
    /// flag and bottom shift of ScreenInfo, and GameControl's long phone screen.
    void setupWithBoardSize(int32_t n);
    /// minX ≤ x ≤ maxX and minY ≤ y ≤ maxY, bounds included.
    bool isInsideBoard(CGPoint point) const;
    /// The cell under point, each coordinate truncated toward zero; a point on maxX or
    /// maxY maps to column or row n, which holds no star.
    Location findIndex(CGPoint point) const;
    /// The centre of a cell.
    CGPoint getPosition(Location cell) const;

    int32_t offset() const { return _offset; }
    int32_t boardSize() const { return _boardSize; }
    int32_t minX() const { return _minX; }
    int32_t maxX() const { return _maxX; }
    int32_t minY() const { return _minY; }
    int32_t maxY() const { return _maxY; }
    int32_t baseX() const { return _baseX; }
    int32_t baseY() const { return _baseY; }

protected:
    StarPosition() = default;

private:
    int32_t _boardSize = 0;
    int32_t _offset = 0;  ///< cell size
    int32_t _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
    int32_t _baseX = 0, _baseY = 0;  ///< centre of cell (0, 0)
};
