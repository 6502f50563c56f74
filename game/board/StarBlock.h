#pragma once
// One star on the board: its cell, colour, sprite in the board's batch, optional
// highlight, a frame-stepped move (half a cell per frame, driven by the board's stage
// machine) and the cell and colour it had before the last removal (for undo).
//
// A star without a batch (parentLayer) keeps its state and moves but makes no
// sprites: the rule tests drive stars that way, without GL. Main thread only.

// STD
#include <cstdint>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

// Glintor
#include "game/board/DelayedCalls.h"
#include "game/board/GameStatus.h"
#include "game/board/StarPosition.h"

class VXSprite;
class VXSpriteBatchNode;

class StarBlock : public VXObject {
    VX_CLASS(StarBlock)

public:
    /// A star in cell on board, its saved cell equal to it, dealt into batch (may be
    /// null), not yet coloured: call setIsInit/setInitFallingTime, then updateColor.
    static Ref<StarBlock> starAt(Location cell, StarPosition* board, VXSpriteBatchNode* batch);
    bool init() { return true; }

    Location position() const { return _position; }
    void setPosition(Location cell) { _position = cell; }
    Location oldPosition() const { return _oldPosition; }
    bool isGrouped() const { return _isGrouped; }
    void setIsGrouped(bool grouped) { _isGrouped = grouped; }
    /// 1 … 9; 0 while removed.
    int32_t color() const { return _color; }
    int32_t oldColor() const { return _oldColor; }
    /// A spare flag, never set: always false.
    bool isBeingDestory() const { return _isBeingDestory; }
    bool isInit() const { return _isInit; }
    void setIsInit(bool init) { _isInit = init; }
    float initFallingTime() const { return _initFallingTime; }
    void setInitFallingTime(float seconds) { _initFallingTime = seconds; }
    StarPosition* board() const { return _board; }
    void setBoard(StarPosition* board) { _board = board; }
    VXSpriteBatchNode* parentLayer() const { return _parentLayer; }
    void setParentLayer(VXSpriteBatchNode* batch) { _parentLayer = batch; }
    /// Where the highlight hop's second half is scheduled (the board's group).
    void setDelayedCalls(DelayedCalls* calls) { _delayedCalls = calls; }
    VXSprite* image() const { return _image.get(); }
    VXSprite* light() const { return _light.get(); }

    /// The board's point of the star's cell.
    CGPoint getPosition() const;
    /// Shows (falling in from above when isInit), recolours (c ≠ 0) or hides (c = 0) the star.
    void updateColor(int32_t c);

    /// Adds the highlight sprite over the star and hops (no-op when lit or without image).
    void highLight();
    void unHightLight();
    /// The hop: up by a tenth of a cell now, down again 0.1 s later.
    void highLightActionup();
    void highLightActionDown();
    /// Image and highlight up or down by a quarter cell.
    void shiftUp();
    void shiftDown();

    /// Arms a move of d cells: 2·|d| frames of half a cell.
    void movePositionY(int32_t d);
    void movePositionX(int32_t d);
    /// One frame of the armed move.
    void move();
    bool isMoveCompleted() const { return _movingCount < 1; }
    int32_t movingCount() const { return _movingCount; }
    /// The per-frame step of the armed move, in points.
    CGPoint movingStep() const { return _offset; }

    /// Undo record of the cell.
    void savePosition() { _oldPosition = _position; }
    /// NO when the cell did not change; otherwise puts the cell back and answers YES.
    bool hasOldPosition();
    /// Cell = saved cell; the image slides there in 0.1 s.
    void loadOldPosition();
    /// Undo record of the colour.
    void saveColor() { _oldColor = _color; }
    void reloadColor() { updateColor(_oldColor); }

protected:
    StarBlock() = default;
    ~StarBlock() override;

private:
    /// The sprite of colour c's frame, or null without a batch or frame.
    VXSprite* makeSprite(int32_t c) const;
    /// The highlight sprite of board's star size, or null.
    static VXSprite* makeLight(StarPosition* board);
    void moveSprites(CGPoint by);

    Location _position{};
    Location _oldPosition{};
    float _initFallingTime = 0;
    bool _isInit = false;
    int32_t _color = 0;
    int32_t _oldColor = 0;
    bool _isGrouped = false;
    bool _isBeingDestory = false;
    CGPoint _offset;             ///< per-frame step of the current move
    float _movingOffset = 0;     ///< half a cell
    int32_t _movingCount = 0;    ///< frames of the current move still to run
    Ref<VXSprite> _light;
    Ref<VXSprite> _spareLight;  // the highlight while not shown, made with the star
    Ref<VXSprite> _image;
    VXSpriteBatchNode* _parentLayer = nullptr;  // not owned
    StarPosition* _board = nullptr;             // not owned
    Ref<DelayedCalls> _delayedCalls;
};
