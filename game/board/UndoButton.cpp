/*
 * Builds the undo control from two copies of one sprite frame: a steady one, and one that fades
 * forever between opacities 20 and 120. The whole layer moves between a hidden start point and a
 * visible end point. canUndo drives the slide, and touches reach the delegate only while both the
 * enable flag and the undo flag are set.
 */
#include "game/board/UndoButton.h"

// Platform
#include "platform/MainScreen.h"

// Vexel
#include "engine/actions/VXFadeTo.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXRepeatForever.h"
#include "engine/actions/VXSequence.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/vxPointMath.h"

UndoButton* UndoButton::node() { return vxCreate<UndoButton>(); }

UndoButton::UndoButton() = default;
UndoButton::~UndoButton() = default;

bool UndoButton::init() {
    if (!VXLayer::init()) return false;
    const CGSize design = VXDirector::sharedDirector()->winSize();
    _centerPoint = {design.width / 2, design.height / 2};
    const bool tablet = platform::MainScreen::idiom() != platform::DeviceIdiom::Phone;
    // The offsets from the window centre differ by idiom. On a phone the raised button sits 70
    // points left of and 15 points below its start point.
    _touchDistance = tablet ? 40 : 25;
    _startPoint = tablet ? CGPoint{_centerPoint.x + 430, _centerPoint.y + 400}
                         : CGPoint{_centerPoint.x + 200, _centerPoint.y + 170};
    _endPoint = tablet ? CGPoint{_centerPoint.x + 340, _centerPoint.y + 360}
                       : CGPoint{_centerPoint.x + 130, _centerPoint.y + 155};
    _image = VXSprite::spriteWithSpriteFrameName("moon.png");
    _actionImage = VXSprite::spriteWithSpriteFrameName("moon.png");
    if (_image) {
        _image->setOpacity(255);
        addChild(_image.get());
    }
    if (_actionImage) {
        _actionImage->setOpacity(120);
        VXSequence* pulse = VXSequence::actionOne(VXFadeTo::actionWithDuration(0.5, 20), VXFadeTo::actionWithDuration(0.5, 120));
        _actionImage->runAction(VXRepeatForever::actionWithAction(pulse));
        addChild(_actionImage.get());
    }
    setPosition(_startPoint);
    _canUndo = false;
    _isEnable = false;
    setTouchPriority(0);
    setTouchEnabled(true);
    return true;
}

void UndoButton::canUndo(bool can) {
    // A repeated call with the same value is ignored, so it does not restart a slide in progress.
    if (can == _canUndo) return;
    _canUndo = can;
    if (can)
        raise();
    else
        down();
}

void UndoButton::raise() {
    // Stopping first keeps a pending slide from running against the new one.
    stopAllActions();
    setPosition(_startPoint);
    runAction(VXMoveTo::actionWithDuration(0.5, _endPoint));
}

void UndoButton::down() {
    stopAllActions();
    runAction(VXMoveTo::actionWithDuration(0.5, _startPoint));
}

void UndoButton::vxTouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent*) {
    if (!_isEnable || !_canUndo || touches.empty()) return;
    const CGPoint point = VXDirector::sharedDirector()->convertToGL(touches.front()->locationInView());
    // The distance is measured to the layer's own position, which moves with the slide, so a tap
    // is tested against where the button currently is.
    if (pointDistance(point, position()) < float(_touchDistance) && _delegate) _delegate->onClickUndoButton();
}
