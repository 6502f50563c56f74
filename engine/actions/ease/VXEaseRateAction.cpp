/*
 * Implements the rate eases, each computing its power of t in single precision. Reversing rebuilds
 * the same class around the reversed inner action, and for the one-sided curves (and the base
 * class) withReciprocalRate then inverts the copied rate.
 */
#include "engine/actions/ease/VXEaseRateAction.h"

// STD
#include <cmath>

// The curves compute in single precision, as the rate is stored.

VXEaseRateAction* VXEaseRateAction::actionWithAction(VXActionInterval* action, float rate) {
    return vxCreate<VXEaseRateAction>([&](VXEaseRateAction& e) { return e.initWithAction(action, rate); });
}

bool VXEaseRateAction::initWithAction(VXActionInterval* action, float rate) {
    if (!VXActionEase::initWithAction(action)) return false;
    setRate(rate);
    return true;
}

VXActionEase* VXEaseRateAction::copy() const { return easeAround<VXEaseRateAction>(_inner->copy()); }

VXActionEase* VXEaseRateAction::reverse() const {
    return withReciprocalRate(easeAround<VXEaseRateAction>(_inner->reverse()));
}

void VXEaseRateAction::takeParameters(const VXActionEase& from) {
    _rate = static_cast<const VXEaseRateAction&>(from)._rate;
}

VXActionEase* VXEaseRateAction::withReciprocalRate(VXEaseRateAction* ease) {
    // setRate keeps the 0-to-1 rule. For example, rate 2 reverses to 0.5, and rate 0.5 reverses to
    // 2.
    if (ease) ease->setRate(1 / ease->_rate);
    return ease;
}

VXActionEase* VXEaseIn::reverse() const { return withReciprocalRate(easeAround<VXEaseIn>(_inner->reverse())); }

double VXEaseIn::easeTime(double t) { return std::pow(static_cast<float>(t), _rate); }

VXActionEase* VXEaseOut::reverse() const { return withReciprocalRate(easeAround<VXEaseOut>(_inner->reverse())); }

// For example, rate 2 at t = 0.25 gives 0.25^0.5 = 0.5, so the out curve rises fast early.
double VXEaseOut::easeTime(double t) { return std::pow(static_cast<float>(t), 1 / _rate); }

double VXEaseInOut::easeTime(double t) {
    // Rate 2: t = 0.25 gives u = 0.5 and 0.5 × 0.25 = 0.125, and t = 0.75 gives u = 1.5 and 1 −
    // 0.5 × 0.25 = 0.875. Both halves reach 0.5 at t = 0.5.
    const float u = static_cast<float>(t) * 2;
    if (u < 1) return 0.5f * std::pow(u, _rate);
    return 1.0f - 0.5f * std::pow(2 - u, _rate);
}
