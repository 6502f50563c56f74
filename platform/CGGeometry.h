/*
 * These are value structs with defaulted equality, plus zero and identity constants and free
 * inline helpers. Rectangle measures use the standardised extent, so a negative size reads like
 * its positive mirror. Transforms compose as row-vector matrix products, in the order the steps
 * apply. CGRectApplyAffineTransform bounds the four mapped corners.
 */
#pragma once
// The platform's geometry value types, double precision: points, sizes, rectangles
// and 2-D affine transforms, with the helpers the engine uses. Plain aggregates.

// STD
#include <algorithm>
#include <cmath>

struct CGPoint {
    double x = 0, y = 0;
    bool operator==(const CGPoint&) const = default;
};

struct CGSize {
    double width = 0, height = 0;
    bool operator==(const CGSize&) const = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    bool operator==(const CGRect&) const = default;
};

/// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct CGAffineTransform {
    // These defaults make a default-built transform the identity, so CGAffineTransformIdentity
    // maps every point to itself.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const CGAffineTransform&) const = default;
};

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGRect CGRectZero{};
inline constexpr CGAffineTransform CGAffineTransformIdentity{};

inline constexpr CGPoint CGPointMake(double x, double y) { return {x, y}; }
inline constexpr CGSize CGSizeMake(double width, double height) { return {width, height}; }
inline constexpr CGRect CGRectMake(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }
inline bool CGPointEqualToPoint(CGPoint a, CGPoint b) { return a == b; }
inline bool CGSizeEqualToSize(CGSize a, CGSize b) { return a == b; }
inline bool CGRectEqualToRect(CGRect a, CGRect b) { return a == b; }

// Rectangles with a negative size are measured as the platform does: by their standardised extent.
inline double CGRectGetMinX(CGRect r) { return std::min(r.origin.x, r.origin.x + r.size.width); }
inline double CGRectGetMaxX(CGRect r) { return std::max(r.origin.x, r.origin.x + r.size.width); }
inline double CGRectGetMinY(CGRect r) { return std::min(r.origin.y, r.origin.y + r.size.height); }
inline double CGRectGetMaxY(CGRect r) { return std::max(r.origin.y, r.origin.y + r.size.height); }
// Equal for either sign of width: origin 10 and width −4 give 8, as do min 6 and max 10.
inline double CGRectGetMidX(CGRect r) { return r.origin.x + r.size.width / 2; }
inline double CGRectGetMidY(CGRect r) { return r.origin.y + r.size.height / 2; }
// The absolute value matches the standardised extent that the min and max helpers measure.
inline double CGRectGetWidth(CGRect r) { return std::fabs(r.size.width); }
inline double CGRectGetHeight(CGRect r) { return std::fabs(r.size.height); }

/// Half-open: the minimum edges are inside, the maximum edges are not.
inline bool CGRectContainsPoint(CGRect r, CGPoint p) {
    // For rectangle (0, 0, 10, 10), point (0, 5) is inside and (10, 5) is not.
    return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) && p.y < CGRectGetMaxY(r);
}
inline bool CGRectIntersectsRect(CGRect a, CGRect b) {
    // The comparisons are strict, so (0, 0, 10, 10) and (10, 0, 5, 5) share only an edge and do
    // not intersect.
    return CGRectGetMinX(a) < CGRectGetMaxX(b) && CGRectGetMinX(b) < CGRectGetMaxX(a) &&
           CGRectGetMinY(a) < CGRectGetMaxY(b) && CGRectGetMinY(b) < CGRectGetMaxY(a);
}

inline constexpr CGAffineTransform CGAffineTransformMake(double a, double b, double c, double d, double tx, double ty) {
    return {a, b, c, d, tx, ty};
}
inline CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}
inline CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t) {
    // A size takes no translation. With a = 2, d = 3 and tx = 100, the size (1, 1) becomes (2, 3).
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}
/// t1 then t2.
inline CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2) {
    // With t1 a translation by 5 and t2 a scale by 2, point (1, 0) goes to (1 + 5) · 2 = 12. The
    // result has a = 2 and tx = 10.
    return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
inline CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, double tx, double ty) {
    // The new step is applied before t. Translating a scale of 2 by (5, 0) maps the origin to (10,
    // 0).
    return CGAffineTransformConcat({1, 0, 0, 1, tx, ty}, t);
}
inline CGAffineTransform CGAffineTransformScale(CGAffineTransform t, double sx, double sy) {
    return CGAffineTransformConcat({sx, 0, 0, sy, 0, 0}, t);
}
/// angle in radians, counter-clockwise in a y-up space.
inline CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, double angle) {
    const double s = std::sin(angle), c = std::cos(angle);
    // With angle π/2, point (1, 0) maps to (0, 1).
    return CGAffineTransformConcat({c, s, -s, c, 0, 0}, t);
}
/// A singular transform is answered unchanged, as the platform does.
inline CGAffineTransform CGAffineTransformInvert(CGAffineTransform t) {
    const double determinant = t.a * t.d - t.b * t.c;
    // Only an exact zero counts as singular; a nearly singular transform is inverted into very
    // large entries.
    if (determinant == 0) return t;
    const double a = t.d / determinant, b = -t.b / determinant, c = -t.c / determinant, d = t.a / determinant;
    // The translation is the inverted matrix applied to −(tx, ty). For a pure translation by (5,
    // 0), this gives (−5, 0).
    return {a, b, c, d, -(a * t.tx + c * t.ty), -(b * t.tx + d * t.ty)};
}
/// The smallest axis-aligned rectangle holding the transformed corners.
inline CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t) {
    // All four corners are mapped because under rotation or shear any of them can be the extreme
    // one.
    const CGPoint corners[4] = {
        CGPointApplyAffineTransform({CGRectGetMinX(r), CGRectGetMinY(r)}, t),
        CGPointApplyAffineTransform({CGRectGetMaxX(r), CGRectGetMinY(r)}, t),
        CGPointApplyAffineTransform({CGRectGetMinX(r), CGRectGetMaxY(r)}, t),
        CGPointApplyAffineTransform({CGRectGetMaxX(r), CGRectGetMaxY(r)}, t),
    };
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CGPoint& p : corners) {
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    // The result always has a non-negative size.
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}
