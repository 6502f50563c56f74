/*
 * Exponential eases in float. The in form is 2^(10(t−1)), the out form is its mirror, and the
 * in-out form joins halved copies of both at t = 0.5. Each form guards its ends so they come out
 * exact.
 */
#include "engine/actions/ease/VXEaseExponential.h"

// STD
#include <cmath>

// Single precision throughout.

VXActionEase* VXEaseExponentialIn::reverse() const { return easeAround<VXEaseExponentialOut>(_inner->reverse()); }

double VXEaseExponentialIn::easeTime(double t) {
    if (t == 0) return 0;
    return std::pow(2.0f, 10 * (static_cast<float>(t) - 1));
}

VXActionEase* VXEaseExponentialOut::reverse() const { return easeAround<VXEaseExponentialIn>(_inner->reverse()); }

double VXEaseExponentialOut::easeTime(double t) {
    if (t == 1) return 1;
    return 1 - std::pow(2.0f, -10 * static_cast<float>(t));
}

double VXEaseExponentialInOut::easeTime(double t) {
    if (t == 0 || t == 1) return t;
    const float u = static_cast<float>(t) * 2;
    // At t = 0.5 both halves give 0.5: 0.5 × 2^0 on this side and 0.5 × (2 − 2^0) on the other.
    if (u < 1) return 0.5f * std::pow(2.0f, 10 * (u - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (u - 1)));
}
