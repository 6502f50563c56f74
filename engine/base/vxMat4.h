#pragma once
// 4x4 single-precision matrices and 3-/4-component vectors. Matrices are column-major:
// element (row r, column c) is at index 4c + r, the translation at 12, 13, 14, so a
// matrix is uploaded to GL as it stands (no transpose).
//
// Each operation writes into a caller-given record and answers it; operations that
// can fail (degenerate perspective, singular inverse) answer nullptr and leave out untouched.

// Platform
#include "platform/CGGeometry.h"

struct _vxMat4 {
    float mat[16];
};
using vxMat4 = _vxMat4;

struct vxVec3 {
    float x, y, z;
};
struct vxVec4 {
    float x, y, z, w;
};

vxMat4* mat4Identity(vxMat4* out);
vxMat4* mat4Assign(vxMat4* out, const vxMat4* in);
/// out = a × b; out may be a or b.
vxMat4* mat4Multiply(vxMat4* out, const vxMat4* a, const vxMat4* b);
vxMat4* mat4Translation(vxMat4* out, float x, float y, float z);
/// fovY in degrees; nullptr (out untouched) when aspect is 0, zFar equals zNear or fovY/2 has no sine.
vxMat4* mat4Perspective(vxMat4* out, float fovY, float aspect, float zNear, float zFar);
vxMat4* mat4Orthographic(vxMat4* out, float left, float right, float bottom, float top, float nearVal, float farVal);
/// View matrix looking from eye at center with up roughly up.
vxMat4* mat4LookAt(vxMat4* out, const vxVec3* eye, const vxVec3* center, const vxVec3* up);
/// nullptr (out untouched) when in is singular.
vxMat4* mat4Inverse(vxMat4* out, const vxMat4* in);
/// Inverts a in place by Gauss-Jordan elimination with full pivoting; answers 0 when singular. b is work space.
int mat4GaussJordan(vxMat4* a, vxMat4* b);
/// The 2-D affine transform as a 4x4 matrix (a, b, c, d, tx, ty at 0, 1, 4, 5, 12, 13).
vxMat4* affineToGL(const CGAffineTransform* transform, vxMat4* out);

vxVec3* vec3Fill(vxVec3* out, float x, float y, float z);
float vec3Length(const vxVec3* v);
/// No zero check: a zero vector gives non-finite components.
vxVec3* vec3Normalize(vxVec3* out, const vxVec3* in);
vxVec3* vec3Cross(vxVec3* out, const vxVec3* a, const vxVec3* b);
vxVec3* vec3Subtract(vxVec3* out, const vxVec3* a, const vxVec3* b);
vxVec3* vec3Assign(vxVec3* out, const vxVec3* in);
/// (x, y, z, 1) through m, then divided by the resulting w.
vxVec3* vec3TransformCoord(vxVec3* out, const vxVec3* v, const vxMat4* m);
vxVec4* vec4Fill(vxVec4* out, float x, float y, float z, float w);
/// out = m · v.
vxVec4* vec4Transform(vxVec4* out, const vxVec4* v, const vxMat4* m);
