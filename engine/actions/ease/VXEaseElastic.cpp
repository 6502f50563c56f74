/*
 * Elastic eases. A base holds the period and passes it to copies and reverses through
 * takeParameters. The in, out and in-out curves multiply an exponential envelope by a sine of that
 * period, all in float. Each curve reads the period through usablePeriod, which replaces a 0 in
 * place.
 */
#include "engine/actions/ease/VXEaseElastic.h"

// STD
#include <cmath>

// Single precision throughout, 2π included.
namespace {
constexpr float kTwoPi = 3.14159265358979f * 2;
constexpr float kDefaultPeriod = 0.3f;
constexpr float kInOutPeriod = 0.45f;
}  // namespace

bool VXEaseElastic::initWithAction(VXActionInterval* action) { return initWithAction(action, kDefaultPeriod); }

bool VXEaseElastic::initWithAction(VXActionInterval* action, float period) {
    if (!VXActionEase::initWithAction(action)) return false;
    _period = period;
    return true;
}

void VXEaseElastic::takeParameters(const VXActionEase& from) {
    // from is always the ease being copied or reversed, and the in, out and in-out forms all
    // derive from VXEaseElastic.
    _period = static_cast<const VXEaseElastic&>(from)._period;
}

float VXEaseElastic::usablePeriod(float fallback) {
    if (_period == 0) _period = fallback;
    return _period;
}

VXActionEase* VXEaseElasticIn::reverse() const { return easeAround<VXEaseElasticOut>(_inner->reverse()); }

double VXEaseElasticIn::easeTime(double t) {
    if (t == 0 || t == 1) return t;
    const float p = usablePeriod(kDefaultPeriod);
    const float u = static_cast<float>(t) - 1;
    // u runs from -1 to 0. At t 0.5 with p 0.3, u is -0.5, the envelope is 2^-5 = 1/32, and the
    // sine of (-0.575 × 2π / 0.3) is about 0.5, so the result is about -0.0156.
    return -std::pow(2.0f, 10 * u) * std::sin((u - p / 4) * kTwoPi / p);
}

VXActionEase* VXEaseElasticOut::reverse() const { return easeAround<VXEaseElasticIn>(_inner->reverse()); }

double VXEaseElasticOut::easeTime(double t) {
    if (t == 0 || t == 1) return t;
    const float p = usablePeriod(kDefaultPeriod);
    const float tf = static_cast<float>(t);
    // At t = 0 the phase is -π/2, so the formula gives 1 × (-1) + 1 = 0. The guard above keeps
    // both ends exact in float.
    return std::pow(2.0f, -10 * tf) * std::sin((tf - p / 4) * kTwoPi / p) + 1;
}

double VXEaseElasticInOut::easeTime(double t) {
    if (t == 0 || t == 1) return t;
    const float p = usablePeriod(kInOutPeriod);
    // u maps t onto -1..1. Both halves meet at 0.5 where u = 0, because the wave there is
    // sin(-π/2) = -1.
    const float u = static_cast<float>(t) * 2 - 1;
    const float wave = std::sin((u - p / 4) * kTwoPi / p);
    if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * wave;
    return std::pow(2.0f, -10 * u) * wave * 0.5f + 1;
}
