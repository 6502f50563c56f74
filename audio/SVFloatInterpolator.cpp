/*
 * Evaluates the chosen curve for progress t: any t at or above 1 returns end exactly, and t below
 * 0 is not clamped.
 */
#include "audio/SVFloatInterpolator.h"

// STD
#include <cmath>

bool SVFloatInterpolator::init(int type, float startVal, float endVal) {
    interpolationType_ = type;
    start_ = startVal;
    end_ = endVal;
    return true;
}

float SVFloatInterpolator::interpolate(float t) const {
    if (t >= 1.0f) return end_;
    const float delta = end_ - start_;
    switch (interpolationType_) {
        case kIT_Linear: return start_ + delta * t;
        // Smoothstep 3t² − 2t³, computed in double; t = 0.25 gives 0.15625, so the change starts
        // and ends slowly.
        case kIT_SCurve: return start_ + delta * float(double(t) * double(t) * (3.0 - 2.0 * double(t)));
        case kIT_Exponential:
            // Rising: slow start, fast finish; falling: fast start, slow finish (as ears hear gain).
            if (end_ > start_) {
                // Without this case, t = 0 would give 2^−10 − 0.001 ≈ −0.00002 of delta, a hair
                // short of start.
                if (t == 0.0f) return start_;
                return start_ + delta * (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f);
            }
            return start_ + delta * (1.0f - std::pow(2.0f, -10.0f * t));
        default: return 0.0f;
    }
}
