#include "engine/actions/ease/VXEaseBounce.h"

// The curve computes in double; its offsets (1.5, 2.25 and 2.625 over 2.75) are rounded
// to single precision, which keeps the familiar values at the bounce tops.
double VXEaseBounce::bounceTime(double t) {
    constexpr double k = 7.5625;
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) {
        t -= static_cast<float>(1.5 / 2.75);
        return k * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= static_cast<float>(2.25 / 2.75);
        return k * t * t + 0.9375;
    }
    t -= static_cast<float>(2.625 / 2.75);
    return k * t * t + 0.984375;
}

VXActionEase* VXEaseBounceIn::reverse() const { return easeAround<VXEaseBounceOut>(_inner->reverse()); }

double VXEaseBounceIn::easeTime(double t) {
    if (t == 0 || t == 1) return t;
    return 1 - bounceTime(1 - t);
}

VXActionEase* VXEaseBounceOut::reverse() const { return easeAround<VXEaseBounceIn>(_inner->reverse()); }

double VXEaseBounceOut::easeTime(double t) {
    if (t == 0 || t == 1) return t;
    return bounceTime(t);
}

double VXEaseBounceInOut::easeTime(double t) {
    if (t == 0 || t == 1) return t;
    if (t < 0.5) return (1 - bounceTime(1 - t * 2)) * 0.5;
    return bounceTime(t * 2 - 1) * 0.5 + 0.5;
}
