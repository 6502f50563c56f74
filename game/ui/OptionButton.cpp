/*
 * A planet button that init places right of centre, disabled. raise moves it along a Bézier path
 * toward the upper left and calls enable on arrival. From then on, taps near it reach the
 * delegate. down disables it and slides it away.
 */
#include "game/ui/OptionButton.h"

// Platform
#include "platform/MainScreen.h"

// Vexel
#include "engine/actions/VXCallFunc.h"
#include "engine/actions/VXFadeTo.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXRepeatForever.h"
#include "engine/actions/VXSequence.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/vxPointMath.h"

bool OptionButton::init() {
    if (!VXLayer::init()) return false;
    const CGSize window = VXDirector::sharedDirector()->winSize();
    _centerPoint = {window.width * 0.5, window.height * 0.5};
    if (VXSprite* planet = VXSprite::spriteWithSpriteFrameName("planet.png")) addChild(planet);
    // A second copy of the frame is drawn over the first and fades between 150 and 0 opacity
    // forever, so the planet pulses.
    if (VXSprite* glow = VXSprite::spriteWithSpriteFrameName("planet.png")) {
        glow->setOpacity(150);
        glow->runAction(VXRepeatForever::actionWithAction(
            VXSequence::actionOne(VXFadeTo::actionWithDuration(0.5, 0), VXFadeTo::actionWithDuration(1.0, 150))));
        addChild(glow);
    }
    // Devices that cannot tell their idiom count as phones.
    const bool tablet = platform::MainScreen::idiom() == platform::DeviceIdiom::Tablet;
    const CGPoint c = _centerPoint;
    // A tap counts when it lands closer than this many points to the layer's position.
    _touchDistance = tablet ? 40 : 25;
    _startPoint = tablet ? CGPoint{c.x + 500, c.y} : CGPoint{c.x + 300, c.y};
    _endPoint = tablet ? CGPoint{c.x - 320, c.y + 370} : CGPoint{c.x - 127, c.y + 155};
    _raisingPath.endPosition = _endPoint;
    _raisingPath.controlPoint_1 = tablet ? CGPoint{c.x + 200, c.y + 100} : CGPoint{c.x - 100, c.y + 100};
    _raisingPath.controlPoint_2 = tablet ? CGPoint{c.x - 200, c.y - 100} : CGPoint{c.x - 100, c.y + 100};
    setPosition(_startPoint);
    _isEnable = false;
    setTouchEnabled(true);
    return true;
}

void OptionButton::raise() {
    stopAllActions();
    // Resetting to the start first lets raise run again from any point, even partway through a
    // fall.
    setPosition(_startPoint);
    runAction(VXSequence::actionOne(VXBezierTo::actionWithDuration(5.0, _raisingPath),
                                    VXCallFunc::actionWithTarget(this, vx_selector(OptionButton, enable))));
}

void OptionButton::down() {
    stopAllActions();
    // The button is disabled at once, so a tap during the slide away does nothing.
    _isEnable = false;
    runAction(VXMoveTo::actionWithDuration(2.0, {-100, -100}));
}

void OptionButton::vxTouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent*) {
    if (!_isEnable || touches.empty()) return;
    // Only the first touch is tested; it is converted from view to GL coordinates to match
    // position().
    const CGPoint point = VXDirector::sharedDirector()->convertToGL(touches.front()->locationInView());
    if (pointDistance(point, position()) < float(_touchDistance) && _delegate) _delegate->onClickOptionButton();
}
