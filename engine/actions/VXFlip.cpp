/*
 * Instant actions that set a sprite's flip flag on update. The shared flipTarget helper checks the
 * target's type, so a non-sprite target only produces a log line.
 */
#include "engine/actions/VXFlip.h"

// Vexel
#include "engine/graphics/VXSprite.h"
#include "platform/Log.h"

namespace {

/// The sprite an action flips, or nullptr (logged) when the target is something else.
VXSprite* flipTarget(VXObject* target, const char* action) {
    // dynamic_cast yields nullptr for any target that is not a VXSprite, including a null target.
    auto* sprite = dynamic_cast<VXSprite*>(target);
    if (!sprite) logLine("%s: target %p is not a sprite", action, static_cast<void*>(target));
    return sprite;
}

}  // namespace

VXFlipX* VXFlipX::actionWithFlipX(bool flipX) {
    return vxCreate<VXFlipX>([&](VXFlipX& a) { return a.initWithFlipX(flipX); });
}

bool VXFlipX::initWithFlipX(bool flipX) {
    // The flag is stored only after the base init succeeds, and a failed init returns false to
    // vxCreate.
    if (!init()) return false;
    _flipX = flipX;
    return true;
}

void VXFlipX::update(double) {
    // The flag is set to the stored value rather than toggled, so running the action twice leaves
    // the same result.
    if (VXSprite* sprite = flipTarget(_target, "VXFlipX")) sprite->setFlipX(_flipX);
}

VXFlipY* VXFlipY::actionWithFlipY(bool flipY) {
    return vxCreate<VXFlipY>([&](VXFlipY& a) { return a.initWithFlipY(flipY); });
}

bool VXFlipY::initWithFlipY(bool flipY) {
    if (!init()) return false;
    _flipY = flipY;
    return true;
}

void VXFlipY::update(double) {
    if (VXSprite* sprite = flipTarget(_target, "VXFlipY")) sprite->setFlipY(_flipY);
}
