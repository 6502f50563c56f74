/*
 * Scalar helpers and 2-D point maths on CGPoint, computing lengths, clamps and line intersections
 * in single precision even though CGPoint holds doubles.
 */
#include "engine/base/vxPointMath.h"

// STD
#include <algorithm>
#include <cmath>

float squareFloat(float x) { return x * x; }

float degreesToRadians(float degrees) { return degrees * 0.017453f; }

float maxFloat(float a, float b) { return a > b ? a : b; }

float clampFloat(float v, float m1, float m2) {
    // The bounds may come in either order: clampFloat(5, 3, 1) sorts them to 1 and 3 and answers
    // 3.
    const float low = std::min(m1, m2), high = std::max(m1, m2);
    return v < low ? low : (v > high ? high : v);
}

uint64_t nextPowerOfTwo(uint64_t v) {
    // 0 − 1 wraps to all ones and back to 0; smearing to 16 places is exact up to 2^32.
    v = v - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

float pointLength(CGPoint p) { return std::sqrt(static_cast<float>(p.x * p.x + p.y * p.y)); }

float pointDistance(CGPoint a, CGPoint b) { return pointLength({a.x - b.x, a.y - b.y}); }

CGPoint pointNormalize(CGPoint p) {
    const double scale = 1.0 / pointLength(p);
    return {p.x * scale, p.y * scale};
}

CGPoint pointLerp(CGPoint a, CGPoint b, float t) { return {a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t}; }

CGPoint pointClamp(CGPoint p, CGPoint c1, CGPoint c2) {
    return {clampFloat(static_cast<float>(p.x), static_cast<float>(c1.x), static_cast<float>(c2.x)),
            clampFloat(static_cast<float>(p.y), static_cast<float>(c1.y), static_cast<float>(c2.y))};
}

CGPoint pointRotateByAngle(CGPoint v, CGPoint pivot, float angle) {
    const double dx = v.x - pivot.x, dy = v.y - pivot.y;
    const double c = std::cos(angle), s = std::sin(angle);
    return {pivot.x + dx * c - dy * s, pivot.y + dy * c + dx * s};
}

bool pointLineIntersect(CGPoint A, CGPoint B, CGPoint C, CGPoint D, float* s, float* t) {
    if (A == B || C == D) return false;
    const float baX = static_cast<float>(B.x - A.x), baY = static_cast<float>(B.y - A.y);
    const float dcX = static_cast<float>(D.x - C.x), dcY = static_cast<float>(D.y - C.y);
    const float acX = static_cast<float>(A.x - C.x), acY = static_cast<float>(A.y - C.y);
    const float sNumerator = dcX * acY - dcY * acX;
    const float tNumerator = baX * acY - baY * acX;
    // denominator is the cross product of the two directions, zero when the lines are parallel or
    // coincident. Worked: A(0,0), B(2,0), C(1,-1), D(1,1) give both numerators 2 and denominator
    // 4, so s = t = 0.5, the hit at (1,0).
    const float denominator = dcY * baX - dcX * baY;
    *s = sNumerator;
    *t = tNumerator;
    if (denominator == 0) return sNumerator == 0 || tNumerator == 0;
    *s = sNumerator / denominator;
    *t = tNumerator / denominator;
    return true;
}
