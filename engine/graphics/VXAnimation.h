#pragma once
// A sequence of sprite frames, each shown for a number of delay units; the frame
// action (VXAnimate) plays it on a sprite. Duration = total delay units × seconds per
// unit. Setting the frames, or changing the array directly, does not update the total.

// STD
#include <cstdint>
#include <string>
#include <vector>

// Vexel
#include "engine/base/VXArray.h"
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

class VXAnimationFrame;
class VXSpriteFrame;
class VXTexture2D;

class VXAnimation : public VXObject {
    VX_CLASS(VXAnimation)

public:
    static VXAnimation* animation();
    static VXAnimation* animationWithSpriteFrames(const std::vector<VXSpriteFrame*>& frames);
    /// delay: seconds per frame.
    static VXAnimation* animationWithSpriteFrames(const std::vector<VXSpriteFrame*>& frames, float delay);
    static VXAnimation* animationWithAnimationFrames(const std::vector<VXAnimationFrame*>& frames, float delayPerUnit,
                                                     uint64_t loops);
    /// Older names.
    static VXAnimation* animationWithFrames(const std::vector<VXSpriteFrame*>& frames) { return animationWithSpriteFrames(frames); }
    static VXAnimation* animationWithFrames(const std::vector<VXSpriteFrame*>& frames, float delay) {
        return animationWithSpriteFrames(frames, delay);
    }

    bool init();
    bool initWithSpriteFrames(const std::vector<VXSpriteFrame*>& frames);
    /// One 1-unit frame per sprite frame, loops 1.
    bool initWithSpriteFrames(const std::vector<VXSpriteFrame*>& frames, float delay);
    /// The frames themselves (not copied); total = the sum of their units.
    bool initWithAnimationFrames(const std::vector<VXAnimationFrame*>& frames, float delayPerUnit, uint64_t loops);
    bool initWithFrames(const std::vector<VXSpriteFrame*>& frames) { return initWithSpriteFrames(frames); }
    bool initWithFrames(const std::vector<VXSpriteFrame*>& frames, float delay) { return initWithSpriteFrames(frames, delay); }

    /// Appends a 1-unit frame.
    void addSpriteFrame(VXSpriteFrame* frame);
    /// The whole image of the file from the shared texture cache; nothing when it cannot be loaded.
    void addSpriteFrameWithFilename(const std::string& filename);
    /// rect in points.
    void addSpriteFrameWithTexture(VXTexture2D* texture, CGRect rect);
    void addFrame(VXSpriteFrame* frame) { addSpriteFrame(frame); }
    void addFrameWithFilename(const std::string& filename) { addSpriteFrameWithFilename(filename); }
    void addFrameWithTexture(VXTexture2D* texture, CGRect rect) { addSpriteFrameWithTexture(texture, rect); }

    /// Seconds.
    float duration() const { return _totalDelayUnits * _delayPerUnit; }
    /// The VXAnimationFrames, in order.
    VXArray* frames() const { return _frames.get(); }
    void setFrames(VXArray* frames) { _frames = frames; }
    float totalDelayUnits() const { return _totalDelayUnits; }
    float delayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    bool restoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    uint64_t loops() const { return _loops; }
    void setLoops(uint64_t loops) { _loops = loops; }

    /// A new autoreleased animation of the same frames, timing, loops and restore flag.
    VXAnimation* copy() const;

    /// "<VXAnimation = 0x… | frames=n, totalDelayUnits=…, delayPerUnit=…, loops=n>"
    std::string description() const override;

protected:
    VXAnimation() = default;

private:
    Ref<VXArray> _frames;
    float _totalDelayUnits = 0;
    float _delayPerUnit = 0;
    bool _restoreOriginalFrame = false;
    uint64_t _loops = 1;
};
