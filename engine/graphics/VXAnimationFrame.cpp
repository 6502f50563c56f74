/*
 * Pairs a sprite frame with its delay units and user information. The factory hands
 * initWithSpriteFrame to vxCreate, and copy builds its new frame through the same factory.
 */
#include "engine/graphics/VXAnimationFrame.h"

// STD
#include <cstdio>

// Vexel
#include "engine/graphics/VXSpriteFrame.h"

VXAnimationFrame::VXAnimationFrame() = default;
VXAnimationFrame::~VXAnimationFrame() = default;

VXAnimationFrame* VXAnimationFrame::frameWithSpriteFrame(VXSpriteFrame* spriteFrame, float delayUnits,
                                                         const platform::PropertyList& userInfo) {
    return vxCreate<VXAnimationFrame>(
        [&](VXAnimationFrame& f) { return f.initWithSpriteFrame(spriteFrame, delayUnits, userInfo); });
}

bool VXAnimationFrame::initWithSpriteFrame(VXSpriteFrame* spriteFrame, float delayUnits,
                                           const platform::PropertyList& userInfo) {
    _spriteFrame = spriteFrame;
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

void VXAnimationFrame::setSpriteFrame(VXSpriteFrame* spriteFrame) { _spriteFrame = spriteFrame; }

VXAnimationFrame* VXAnimationFrame::copy() const {
    // The sprite frame is copied through its own copy and a null one stays null; the units and
    // user info are passed on as they are.
    return frameWithSpriteFrame(_spriteFrame ? _spriteFrame->copy() : nullptr, _delayUnits, _userInfo);
}

std::string VXAnimationFrame::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | SpriteFrame = %p, delayUnits = %0.2f >", className(),
                  static_cast<const void*>(this), static_cast<const void*>(_spriteFrame.get()), double(_delayUnits));
    return text;
}
