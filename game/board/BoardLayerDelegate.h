#pragma once
// What a board tells its owner (the game scene): that it has settled, and the end of a
// game or level. The board does not retain its delegate.

class BoardLayerDelegate {
public:
    virtual ~BoardLayerDelegate() = default;

    /// Classic: the level-end count finished below the target. Endless: the game is over.
    virtual void beginGameOver() = 0;
    /// Classic: no move is left (the level end starts). Endless: at game over.
    virtual void gameCompleted() = 0;
    /// 1.5 s after the board was cleared at the end of a lost game.
    virtual void gameOver() = 0;
    /// Classic: 1.5 s after the level-end count finished at or above the target.
    virtual void nextLevel() = 0;
    /// The board is idle and takes taps again, its stars and the score agreeing: once when
    /// it starts (the deal or the resume), then after each move and each undo. A board
    /// whose move ends the game or level does not settle. Optional: ignored by default.
    virtual void boardDidSettle() {}
};
