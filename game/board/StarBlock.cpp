/*
 * Owns one board cell's star sprites inside a batch node. updateColor creates or swaps the colour
 * sprite, and highLight adds a light sprite with a short hop. Moves happen either in one step or
 * spread over counted move calls. Sprite positions come from the StarPosition board, and
 * _oldPosition lets an undo send the star back to its earlier cell.
 */
#include "game/board/StarBlock.h"

// STD
#include <cstdio>
#include <cstdlib>

// Platform
#include "platform/MainScreen.h"

// Vexel
#include "engine/actions/VXMoveBy.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/VXTextureAtlas.h"

namespace {
/// Where a dealt star starts its fall, above the top of the screen.
double fallStartY() { return platform::MainScreen::idiom() == platform::DeviceIdiom::Phone ? 530 : 1200; }
}  // namespace

Ref<StarBlock> StarBlock::starAt(Location cell, StarPosition* board, VXSpriteBatchNode* batch) {
    Ref<StarBlock> star = vxNew<StarBlock>();
    star->_board = board;
    star->_position = cell;
    star->savePosition();
    star->_parentLayer = batch;
    // Made with the star, so selecting it later makes nothing.
    if (batch && board) star->_spareLight = makeLight(board);
    return star;
}

StarBlock::~StarBlock() = default;

// Without a board every position is the origin.
CGPoint StarBlock::getPosition() const { return _board ? _board->getPosition(_position) : CGPointZero; }

VXSprite* StarBlock::makeSprite(int32_t c) const {
    if (!_parentLayer || !_board) return nullptr;
    char frame[32];
    // The frame name comes from the board size and the colour. For example, size 10 with colour 3
    // gives "star-10-3.png"; colour 0 is the light frame.
    std::snprintf(frame, sizeof frame, "star-%d-%d.png", _board->boardSize(), c);
    return VXSprite::spriteWithSpriteFrameName(frame);
}

VXSprite* StarBlock::makeLight(StarPosition* board) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "star-%d-0.png", board->boardSize());
    return VXSprite::spriteWithSpriteFrameName(frame);
}

void StarBlock::updateColor(int32_t c) {
    if (_image) {
        // An existing sprite is replaced. The new one is added before the old one is removed, and
        // if the frame fails to load the star is left with no image. Colour 0 only removes the
        // sprite.
        if (c != 0) {
            VXSprite* sprite = makeSprite(c);
            if (sprite) {
                sprite->setPosition(getPosition());
                _parentLayer->addChild(sprite);
            }
            _image->removeFromParentAndCleanup(true);
            _image = sprite;
        } else {
            _image->removeFromParentAndCleanup(true);
            _image = nullptr;
        }
        _color = c;
        return;
    }
    // Half the board offset per step means one cell takes two move calls. For example, offset 40
    // and d = 3 give 6 steps of 20, or 120 points.
    if (_board) _movingOffset = float(_board->offset()) * 0.5f;
    _color = c;
    if (c == 0) return;
    VXSprite* sprite = makeSprite(c);
    if (!sprite) return;
    // Only the first sprite falls in, from fallStartY to its cell over _initFallingTime; later
    // sprites appear in place.
    if (_isInit) {
        const CGPoint cell = getPosition();
        sprite->setPosition({cell.x, fallStartY()});
        sprite->runAction(VXMoveTo::actionWithDuration(_initFallingTime, cell));
        _isInit = false;
    } else {
        sprite->setPosition(getPosition());
    }
    _parentLayer->addChild(sprite);
    _image = sprite;
}

void StarBlock::highLight() {
    // A star never gets two lights, or a light without a colour sprite.
    if (_light || !_image) return;
    VXSprite* light = _spareLight ? _spareLight.get() : makeLight(_board);
    if (!light) return;
    light->setPosition(getPosition());
    _parentLayer->addChild(light);
    _light = light;
    highLightActionup();
}

void StarBlock::unHightLight() {
    if (!_light) return;
    _light->removeFromParentAndCleanup(true);
    // The removed light is kept in _spareLight for the next highLight.
    _spareLight = std::move(_light);
}

void StarBlock::moveSprites(CGPoint by) {
    for (VXSprite* sprite : {_image.get(), _light.get()})
        if (sprite) sprite->setPosition(CGPointMake(sprite->position().x + by.x, sprite->position().y + by.y));
}

void StarBlock::highLightActionup() {
    // The hop is a tenth of the offset: for offset 40, 4 points up, and down again 0.1 s later.
    // Without _delayedCalls the sprites stay raised.
    const double hop = _board ? _board->offset() / 10.0 : 0;
    moveSprites({0, hop});
    if (_delayedCalls) _delayedCalls->perform(0.1, this, vx_selector(StarBlock, highLightActionDown));
}

void StarBlock::highLightActionDown() {
    const double hop = _board ? _board->offset() / 10.0 : 0;
    moveSprites({0, -hop});
}

// shiftUp and shiftDown move both sprites by a quarter of the offset in opposite directions, so a
// pair cancels out.
void StarBlock::shiftUp() { moveSprites({0, _board ? _board->offset() * 0.25 : 0}); }

void StarBlock::shiftDown() { moveSprites({0, _board ? -_board->offset() * 0.25 : 0}); }

void StarBlock::movePositionY(int32_t d) {
    // Two steps per cell, matching the half-offset step set in updateColor.
    _movingCount = 2 * std::abs(d);
    _offset = {0, d > 0 ? double(_movingOffset) : -double(_movingOffset)};
}

void StarBlock::movePositionX(int32_t d) {
    _movingCount = 2 * std::abs(d);
    _offset = {d > 0 ? double(_movingOffset) : -double(_movingOffset), 0};
}

// Only the colour sprite follows _offset; a light, if present, stays where it is.
void StarBlock::move() {
    --_movingCount;
    if (_image) _image->setPosition(CGPointMake(_image->position().x + _offset.x, _image->position().y + _offset.y));
}

bool StarBlock::hasOldPosition() {
    // An unchanged cell returns false. Otherwise the cell is restored without moving the sprite,
    // unlike loadOldPosition, which also slides the sprite there over 0.1 s.
    if (_position.x == _oldPosition.x && _position.y == _oldPosition.y) return false;
    _position = _oldPosition;
    return true;
}

void StarBlock::loadOldPosition() {
    _position = _oldPosition;
    if (_image) _image->runAction(VXMoveTo::actionWithDuration(0.1, getPosition()));
}
