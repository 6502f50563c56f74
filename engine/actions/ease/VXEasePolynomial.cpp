/*
 * Polynomial eases of a settable order, 6 by default, where 0 also means 6. setPolynomialOrder
 * stores the order and derives the inflection flag and the in-out scale. takeParameters passes the
 * order to copies and reverses, and the curves raise t or t − 1 to that order in float.
 */
#include "engine/actions/ease/VXEasePolynomial.h"

// STD
#include <cmath>

// Single precision throughout, the order included.

bool VXEasePolynomial::initWithAction(VXActionInterval* action) {
    // Plain init goes through the setter so the derived fields match order 6.
    if (!VXActionEase::initWithAction(action)) return false;
    setPolynomialOrder(6);
    return true;
}

void VXEasePolynomial::setPolynomialOrder(uint64_t order) {
    // Order 3 gives an inflection and a scale of 2 × 2^(-1/3) ≈ 1.587. Order 2 gives no inflection
    // and a scale of 2 × 2^(-1/2) ≈ 1.414.
    _polynomialOrder = order == 0 ? 6 : order;
    _hasInflection = _polynomialOrder % 2 == 1;
    _intersetValue = 2 * std::pow(2.0f, -1 / static_cast<float>(_polynomialOrder));
}

void VXEasePolynomial::takeParameters(const VXActionEase& from) {
    setPolynomialOrder(static_cast<const VXEasePolynomial&>(from)._polynomialOrder);
}

VXActionEase* VXEasePolynomialIn::reverse() const { return easeAround<VXEasePolynomialOut>(_inner->reverse()); }

double VXEasePolynomialIn::easeTime(double t) {
    return std::pow(static_cast<float>(t), static_cast<float>(_polynomialOrder));
}

VXActionEase* VXEasePolynomialOut::reverse() const { return easeAround<VXEasePolynomialIn>(_inner->reverse()); }

double VXEasePolynomialOut::easeTime(double t) {
    const float v = std::pow(static_cast<float>(t) - 1, static_cast<float>(_polynomialOrder));
    // For t < 1, (t − 1)^n is negative for odd n and positive for even n. So odd orders add 1 and
    // even orders subtract from 1. Order 2 at t 0.5 gives 1 − 0.25 = 0.75.
    return _hasInflection ? v + 1 : 1 - v;
}

double VXEasePolynomialInOut::easeTime(double t) {
    const float order = static_cast<float>(_polynomialOrder);
    const float scale = static_cast<float>(_intersetValue);
    // The scale makes each half reach 0.5 at t = 0.5. For order 2, (1.414 × 0.5)^2 = 0.5.
    if (t < 0.5) return std::pow(scale * static_cast<float>(t), order);
    const float v = std::pow((static_cast<float>(t) - 1) * scale, order);
    return _hasInflection ? v + 1 : 1 - v;
}
