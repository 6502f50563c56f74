/*
 * Computes the board's cell size and screen bounds once per board size, from the device idiom and
 * the screen shift values. It then converts between screen points and cells with them. The bounds
 * span n cells from the minimum corner, and cell centres sit half a cell in.
 */
#include "game/board/StarPosition.h"

// Platform
#include "platform/MainScreen.h"

// Vexel
#include "engine/runtime/ScreenInfo.h"

// Glintor
#include "game/board/GameControl.h"

Ref<StarPosition> StarPosition::positionWithBoardSize(int32_t n) {
    Ref<StarPosition> position = vxNew<StarPosition>();
    position->setupWithBoardSize(n);
    return position;
}

void StarPosition::setupWithBoardSize(int32_t n) {
    _boardSize = n;
    // Sums with the bottom shift are formed in single precision and truncated.
    const float bottomShift = ScreenInfo::bottomShift();
    if (platform::MainScreen::idiom() != platform::DeviceIdiom::Phone) {
        _minY = ScreenInfo::isPhoneX() ? 103 : 65;
        switch (n) {
            case 12: _offset = 64; _minX = 0; break;
            case 15: _offset = 50; _minX = 9; break;
            default: _offset = 76; _minX = 4; break;
        }
    } else if (n == 12) {
        _offset = 26;
        _minX = 4;
        // Example: a bottom shift of 38.0 gives _minY = int32_t(78.0f) = 78.
        _minY = int32_t(bottomShift + 40.0f);
    } else {
        _offset = 32;
        _minX = 0;
        _minY = GameControl::sharedGameControl()->isLongScreen() ? int32_t(bottomShift + 84.0f) : 40;
    }
    // Example: a 10-cell phone board without a long screen has offset 32, minX 0 and minY 40. That
    // gives maxX 320, maxY 360, and the centre of cell (0, 0) at (16, 56).
    _maxX = _minX + n * _offset;
    _maxY = _minY + n * _offset;
    _baseX = _minX + _offset / 2;
    _baseY = _minY + _offset / 2;
}

bool StarPosition::isInsideBoard(CGPoint point) const {
    return _minX <= point.x && point.x <= _maxX && _minY <= point.y && point.y <= _maxY;
}

Location StarPosition::findIndex(CGPoint point) const {
    // An unset geometry (offset 0) answers cell (0, 0) instead of dividing by zero.
    if (_offset == 0) return {0, 0};
    return {int32_t((point.x - _minX) / _offset), int32_t((point.y - _minY) / _offset)};
}

CGPoint StarPosition::getPosition(Location cell) const {
    return {double(_offset * cell.x + _baseX), double(_offset * cell.y + _baseY)};
}
