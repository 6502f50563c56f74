/*
 * Sine eases computed in single precision. In and out reverse into each other around the reversed
 * inner action.
 */
#include "engine/actions/ease/VXEaseSine.h"

// STD
#include <cmath>

// Single precision throughout, π included.
namespace {
constexpr float kPi = 3.14159265358979f;
}

VXActionEase* VXEaseSineIn::reverse() const { return easeAround<VXEaseSineOut>(_inner->reverse()); }

double VXEaseSineIn::easeTime(double t) { return 1 - std::cos(static_cast<float>(t) * (kPi / 2)); }

VXActionEase* VXEaseSineOut::reverse() const { return easeAround<VXEaseSineIn>(_inner->reverse()); }

double VXEaseSineOut::easeTime(double t) { return std::sin(static_cast<float>(t) * (kPi / 2)); }

// cos(π·t) runs from 1 to −1, so t = 0, 0.5 and 1 map to 0, 0.5 and 1.
double VXEaseSineInOut::easeTime(double t) { return -0.5f * (std::cos(kPi * static_cast<float>(t)) - 1); }
