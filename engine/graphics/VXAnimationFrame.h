#pragma once
// One step of an animation: a sprite frame shown for a number of delay units, with the
// user information the frame action posts when the step is shown.

// STD
#include <string>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/PropertyList.h"

class VXSpriteFrame;

class VXAnimationFrame : public VXObject {
    VX_CLASS(VXAnimationFrame)

public:
    /// userInfo: a dictionary, or none.
    static VXAnimationFrame* frameWithSpriteFrame(VXSpriteFrame* spriteFrame, float delayUnits,
                                                  const platform::PropertyList& userInfo);
    bool initWithSpriteFrame(VXSpriteFrame* spriteFrame, float delayUnits, const platform::PropertyList& userInfo);

    VXSpriteFrame* spriteFrame() const { return _spriteFrame.get(); }
    void setSpriteFrame(VXSpriteFrame* spriteFrame);
    float delayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }
    /// None when the frame posts nothing.
    const platform::PropertyList& userInfo() const { return _userInfo; }
    void setUserInfo(const platform::PropertyList& userInfo) { _userInfo = userInfo; }

    /// A new autoreleased frame with a copy of the sprite frame and the user info.
    VXAnimationFrame* copy() const;

    /// "<VXAnimationFrame = 0x… | SpriteFrame = 0x…, delayUnits = 1.00 >"
    std::string description() const override;

protected:
    VXAnimationFrame();
    ~VXAnimationFrame() override;

private:
    Ref<VXSpriteFrame> _spriteFrame;
    float _delayUnits = 0;
    platform::PropertyList _userInfo;
};
