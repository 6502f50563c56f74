/*
 * Drives a wrapped action's amplitude rate from progress: update sets the rate to factor(t), then
 * updates the wrapped action, and each subclass shapes factor with _rate as exponent.
 */
#include "engine/effects/VXAmplitudeAction.h"

// STD
#include <cmath>

bool VXAmplitudeAction::initWithAction(VXActionInterval* action, double duration) {
    if (!initWithDuration(duration)) return false;
    _rate = 1.0f;
    _other = action;
    return true;
}

void VXAmplitudeAction::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    if (_other) _other->startWithTarget(target);
}

void VXAmplitudeAction::update(double t) {
    if (!_other) return;
    _other->setAmplitudeRate(factor(t));
    _other->update(t);
}

float VXAmplitudeAction::factor(double) const { return 1.0f; }

float VXAccelDeccelAmplitude::factor(double t) const {
    // Folds progress into a triangle that peaks at half time: t 0.75 gives u 1.5, folded to 0.5,
    // so rate 2 yields 0.25.
    double u = 2 * t;
    if (u > 1) u = 1 - (u - 1);
    return std::pow(static_cast<float>(u), _rate);
}

float VXAccelAmplitude::factor(double t) const { return std::pow(static_cast<float>(t), _rate); }

float VXDeccelAmplitude::factor(double t) const { return std::pow(static_cast<float>(1 - t), _rate); }
