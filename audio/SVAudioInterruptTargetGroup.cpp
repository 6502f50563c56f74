/*
 * Keeps retained members of the mute/enable protocol and mirrors the group's two flags onto them:
 * a newcomer takes both flags on entry, and later changes are forwarded only when a value really
 * changes.
 */
#include "audio/SVAudioInterruptTargetGroup.h"

// STD
#include <algorithm>

// Vexel
#include "engine/base/VXException.h"

bool SVAudioInterruptTargetGroup::init() {
    children_.reserve(32);
    return true;
}

void SVAudioInterruptTargetGroup::addAudioInterruptTarget(VXObject* target) {
    // A null target also fails the cast and is reported as nil.
    auto* interruptible = dynamic_cast<SVAudioInterruptProtocol*>(target);
    if (!interruptible) {
        throw VXException("NSInvalidArgumentException",
                          std::string("audio interrupt target does not adopt SVAudioInterruptProtocol: ") +
                              (target ? target->className() : "nil"));
    }
    interruptible->setMute(mute_);
    interruptible->setEnabled(enabled_);
    children_.push_back({target, interruptible});
}

void SVAudioInterruptTargetGroup::removeAudioInterruptTarget(VXObject* target) {
    // Matches by object identity; every entry of an object added twice is removed, and an absent
    // object is ignored.
    std::erase_if(children_, [target](const Child& child) { return child.object.get() == target; });
}

void SVAudioInterruptTargetGroup::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    for (const Child& child : children_) child.target->setMute(mute);
}

void SVAudioInterruptTargetGroup::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    for (const Child& child : children_) child.target->setEnabled(enabled);
}
