#include "engine/extras/vxVertex.h"

// STD
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// 70 and 170 degrees: below the first a corner is sharp, from the second on the path runs straight.
constexpr float kSharpCorner = 1.2217305f;
constexpr float kStraight = 2.9670596f;

CGPoint operator-(CGPoint a, CGPoint b) { return {a.x - b.x, a.y - b.y}; }
CGPoint perp(CGPoint p) { return {-p.y, p.x}; }
CGPoint midpoint(CGPoint a, CGPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

/// Scaled to length 1 (the length in single precision); the zero vector stays zero, so a
/// point that coincides with its neighbour gives no direction instead of NaN.
CGPoint direction(CGPoint p) {
    const float length = std::sqrt(float(p.x * p.x + p.y * p.y));
    if (!(length > 0)) return {0, 0};
    const double scale = 1.0 / length;
    return {p.x * scale, p.y * scale};
}

/// The strip's direction across the path at point i of a path of total points.
CGPoint across(const CGPoint* points, uint64_t i, uint64_t total) {
    const CGPoint p = points[i];
    if (i == 0) return perp(direction(p - points[1]));
    if (i == total - 1) return perp(direction(points[i - 1] - p));
    const CGPoint a = direction(points[i + 1] - p);
    const CGPoint b = direction(points[i - 1] - p);
    // Rounding can carry the cosine of unit vectors just past ±1, where acos is NaN.
    const float cosine = std::clamp(float(a.x * b.x + a.y * b.y), -1.f, 1.f);
    const float angle = std::acos(cosine);
    if (angle < kSharpCorner) return perp(direction(midpoint(a, b)));
    if (angle < kStraight) return direction(midpoint(a, b));
    return perp(direction(points[i + 1] - points[i - 1]));
}

}  // namespace

void vertexLineToPolygon(const CGPoint* points, float stroke, _vxVertex2F* vertices, uint32_t offset, uint32_t count) {
    const uint64_t total = uint64_t(offset) + count;
    if (total <= 1) return;
    const double half = stroke * 0.5f;
    for (uint64_t i = offset; i < total; ++i) {
        const CGPoint p = points[i];
        const CGPoint v = across(points, i, total);
        vertices[2 * i] = {float(p.x + v.x * half), float(p.y + v.y * half)};
        vertices[2 * i + 1] = {float(p.x - v.x * half), float(p.y - v.y * half)};
    }
    // A quad whose far side crosses its near side's diagonal is twisted: swap the far pair.
    for (uint64_t i = offset > 0 ? offset - 1 : 0; i + 1 < total; ++i) {
        const _vxVertex2F p0 = vertices[2 * i], p1 = vertices[2 * i + 1];
        const _vxVertex2F p2 = vertices[2 * i + 2], p3 = vertices[2 * i + 3];
        float s = 0;
        const bool meets = vertexLineIntersect(p0.x, p0.y, p3.x, p3.y, p1.x, p1.y, p2.x, p2.y, &s);
        if (!meets || s < 0 || s > 1) std::swap(vertices[2 * i + 2], vertices[2 * i + 3]);
    }
}

bool vertexLineIntersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx, float Dy, float* s) {
    if ((Ax == Bx && Ay == By) || (Cx == Dx && Cy == Dy)) return false;
    const float abX = Bx - Ax, abY = By - Ay;
    const float length = std::sqrt(abX * abX + abY * abY);
    const float cosine = abX / length, sine = abY / length;
    // C and D in AB's frame: A at the origin, AB along x.
    const float cX = (Cx - Ax) * cosine + (Cy - Ay) * sine;
    const float cY = (Cy - Ay) * cosine - (Cx - Ax) * sine;
    const float dX = (Dx - Ax) * cosine + (Dy - Ay) * sine;
    const float dY = (Dy - Ay) * cosine - (Dx - Ax) * sine;
    if (cY == dY) return false;
    const float crossing = dX + (cX - dX) * dY / (dY - cY);
    *s = crossing / length;
    return true;
}
