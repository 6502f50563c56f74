#pragma once
// 2-D point helpers on CGPoint and the engine's scalar helpers. Points are double,
// but these compute in single precision where the engine always has (lengths, clamps),
// so results match the float maths of drawing code.

// STD
#include <cstdint>

// Platform
#include "platform/CGGeometry.h"

float squareFloat(float x);
/// x × 0.017453 (a six-digit constant, not π/180).
float degreesToRadians(float degrees);
/// The larger; the second when they are equal.
float maxFloat(float a, float b);
/// v clamped to [min(m1, m2), max(m1, m2)].
float clampFloat(float v, float m1, float m2);
/// Smallest power of two not below v; 0 for 0. Exact up to 2^32.
uint64_t nextPowerOfTwo(uint64_t v);

float pointLength(CGPoint p);
float pointDistance(CGPoint a, CGPoint b);
/// No zero check: the zero point gives non-finite components.
CGPoint pointNormalize(CGPoint p);
CGPoint pointLerp(CGPoint a, CGPoint b, float t);
/// Each component clamped like clampFloat.
CGPoint pointClamp(CGPoint p, CGPoint c1, CGPoint c2);
/// v rotated counter-clockwise about pivot by angle radians.
CGPoint pointRotateByAngle(CGPoint v, CGPoint pivot, float angle);
/// Lines AB and CD: YES with the hit A + s·(B − A) = C + t·(D − C). Coincident lines answer YES
/// with s and t undivided; parallel ones NO; a degenerate line (A = B or C = D) NO, s and t untouched.
bool pointLineIntersect(CGPoint A, CGPoint B, CGPoint C, CGPoint D, float* s, float* t);
