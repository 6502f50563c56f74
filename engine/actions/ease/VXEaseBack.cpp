#include "engine/actions/ease/VXEaseBack.h"

// The overshoots are rounded to single precision (so the curves keep their familiar
// values); the curves themselves compute in double.
namespace {
constexpr double kOvershoot = 1.70158f;
constexpr double kInOutOvershoot = 2.5949095f;  // 1.70158 × 1.525
}  // namespace

VXActionEase* VXEaseBackIn::reverse() const { return easeAround<VXEaseBackOut>(_inner->reverse()); }

double VXEaseBackIn::easeTime(double t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }

VXActionEase* VXEaseBackOut::reverse() const { return easeAround<VXEaseBackIn>(_inner->reverse()); }

double VXEaseBackOut::easeTime(double t) {
    const double u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

double VXEaseBackInOut::easeTime(double t) {
    double u = t * 2;
    if (u < 1) return u * u * ((kInOutOvershoot + 1) * u - kInOutOvershoot) / 2;
    u -= 2;
    return u * u * ((kInOutOvershoot + 1) * u + kInOutOvershoot) / 2 + 1;
}
