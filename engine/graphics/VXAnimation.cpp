/*
 * Builds frame sequences either from sprite frames, each wrapped as a one-unit VXAnimationFrame,
 * or from ready VXAnimationFrames whose units are summed into the total. The static factories hand
 * the matching init to vxCreate. Duration is that total times the per-unit delay, so each init
 * resets the total before it fills a new frame array.
 */
#include "engine/graphics/VXAnimation.h"

// STD
#include <cstdio>

// Vexel
#include "engine/graphics/VXAnimationFrame.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"

VXAnimation* VXAnimation::animation() { return vxCreate<VXAnimation>(); }

VXAnimation* VXAnimation::animationWithSpriteFrames(const std::vector<VXSpriteFrame*>& frames) {
    return vxCreate<VXAnimation>([&](VXAnimation& a) { return a.initWithSpriteFrames(frames); });
}

VXAnimation* VXAnimation::animationWithSpriteFrames(const std::vector<VXSpriteFrame*>& frames, float delay) {
    return vxCreate<VXAnimation>([&](VXAnimation& a) { return a.initWithSpriteFrames(frames, delay); });
}

VXAnimation* VXAnimation::animationWithAnimationFrames(const std::vector<VXAnimationFrame*>& frames, float delayPerUnit,
                                                       uint64_t loops) {
    return vxCreate<VXAnimation>([&](VXAnimation& a) { return a.initWithAnimationFrames(frames, delayPerUnit, loops); });
}

// No frames and a zero delay, so the duration is 0.
bool VXAnimation::init() { return initWithSpriteFrames({}, 0); }

bool VXAnimation::initWithSpriteFrames(const std::vector<VXSpriteFrame*>& frames) { return initWithSpriteFrames(frames, 0); }

bool VXAnimation::initWithSpriteFrames(const std::vector<VXSpriteFrame*>& frames, float delay) {
    _loops = 1;
    _delayPerUnit = delay;
    // Reset first because addSpriteFrame adds one unit per frame; with three frames and a delay of
    // 0.1 the total is 3 and the duration is 0.3 seconds.
    _totalDelayUnits = 0;
    _frames = VXArray::arrayWithCapacity(frames.size());
    for (VXSpriteFrame* frame : frames) addSpriteFrame(frame);
    return true;
}

bool VXAnimation::initWithAnimationFrames(const std::vector<VXAnimationFrame*>& frames, float delayPerUnit,
                                          uint64_t loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    _totalDelayUnits = 0;
    _frames = VXArray::arrayWithCapacity(frames.size());
    for (VXAnimationFrame* frame : frames) {
        _frames->addObject(frame);
        // Frames of 2, 1 and 1.5 units give a total of 4.5.
        _totalDelayUnits += frame->delayUnits();
    }
    return true;
}

void VXAnimation::addSpriteFrame(VXSpriteFrame* frame) {
    _frames->addObject(VXAnimationFrame::frameWithSpriteFrame(frame, 1, {}));
    _totalDelayUnits += 1;
}

void VXAnimation::addSpriteFrameWithFilename(const std::string& filename) {
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addImage(filename);
    if (!texture) return;
    const CGSize size = texture->contentSize();
    // The rect is the texture's content size, so the frame covers the whole image.
    addSpriteFrame(VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, size.width, size.height)));
}

void VXAnimation::addSpriteFrameWithTexture(VXTexture2D* texture, CGRect rect) {
    addSpriteFrame(VXSpriteFrame::frameWithTexture(texture, rect));
}

VXAnimation* VXAnimation::copy() const {
    std::vector<VXAnimationFrame*> frames;
    if (_frames) {
        frames.reserve(_frames->count());
        for (VXObject* frame : *_frames) frames.push_back(static_cast<VXAnimationFrame*>(frame));
    }
    // The same frame objects go into a new array, and the total is summed again from their units
    // rather than copied from _totalDelayUnits.
    VXAnimation* animation = animationWithAnimationFrames(frames, _delayPerUnit, _loops);
    animation->setRestoreOriginalFrame(_restoreOriginalFrame);
    return animation;
}

std::string VXAnimation::description() const {
    char text[192];
    // snprintf cuts the text at 191 characters.
    std::snprintf(text, sizeof text, "<%s = %p | frames=%llu, totalDelayUnits=%f, delayPerUnit=%f, loops=%llu>",
                  className(), static_cast<const void*>(this),
                  static_cast<unsigned long long>(_frames ? _frames->count() : 0), double(_totalDelayUnits),
                  double(_delayPerUnit), static_cast<unsigned long long>(_loops));
    return text;
}
