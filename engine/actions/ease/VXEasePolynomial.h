#pragma once
// Eases by a power of t of a whole order (6 unless set): in t^order, out its mirror image,
// in-out both halves, joined at (0.5, 0.5). Odd orders have an inflection, which flips the
// sign of the out half.

// STD
#include <cstdint>

// Vexel
#include "engine/actions/ease/VXActionEase.h"

/// Keeps t unchanged itself; holds the order for its subclasses.
class VXEasePolynomial : public VXEaseOf<VXEasePolynomial> {
    VX_CLASS(VXEasePolynomial)

public:
    /// Order 6.
    bool initWithAction(VXActionInterval* action);

    uint64_t polynomialOrder() const { return _polynomialOrder; }
    /// 0 becomes the default 6: the in-out scale divides by the order.
    void setPolynomialOrder(uint64_t order);

protected:
    VXEasePolynomial() = default;
    void takeParameters(const VXActionEase& from) override;

    uint64_t _polynomialOrder = 6;
    double _intersetValue = 0;  // 2 × 2^(−1/order): scales t so the in-out halves meet at 0.5
    bool _hasInflection = false;
};

/// Reverse: VXEasePolynomialOut of the same order.
class VXEasePolynomialIn : public VXEaseOf<VXEasePolynomialIn, VXEasePolynomial> {
    VX_CLASS(VXEasePolynomialIn)

public:
    VXActionEase* reverse() const override;

protected:
    VXEasePolynomialIn() = default;
    double easeTime(double t) override;
};

/// Reverse: VXEasePolynomialIn of the same order.
class VXEasePolynomialOut : public VXEaseOf<VXEasePolynomialOut, VXEasePolynomial> {
    VX_CLASS(VXEasePolynomialOut)

public:
    VXActionEase* reverse() const override;

protected:
    VXEasePolynomialOut() = default;
    double easeTime(double t) override;
};

class VXEasePolynomialInOut : public VXEaseOf<VXEasePolynomialInOut, VXEasePolynomial> {
    VX_CLASS(VXEasePolynomialInOut)

protected:
    VXEasePolynomialInOut() = default;
    double easeTime(double t) override;
};
