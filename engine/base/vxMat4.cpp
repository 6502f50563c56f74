/*
 * Matrix and vector helpers on column-major 4×4 matrices, where element (row, column) sits at
 * 4·column + row. Most write through out and answer it, or answer nullptr when a perspective or an
 * inverse cannot be formed. Multiply and vec4Transform compute into a temporary, so out may alias
 * an input. lookAt multiplies a rotation by a translation, and inversion runs Gauss-Jordan
 * elimination with full pivoting on a copy.
 */
#include "engine/base/vxMat4.h"

// STD
#include <cmath>
#include <cstring>
#include <utility>

// Vexel
#include "engine/base/vxPointMath.h"

vxMat4* mat4Identity(vxMat4* out) {
    std::memset(out->mat, 0, sizeof out->mat);
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

vxMat4* mat4Assign(vxMat4* out, const vxMat4* in) {
    if (out != in) std::memcpy(out->mat, in->mat, sizeof out->mat);
    return out;
}

vxMat4* mat4Multiply(vxMat4* out, const vxMat4* a, const vxMat4* b) {
    // Into a temporary: out may alias a or b.
    vxMat4 product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // product(row, column) = Σ a(row, k)·b(k, column), so a point transformed by the
            // product goes through b first, then a.
            for (int k = 0; k < 4; ++k) sum += a->mat[4 * k + row] * b->mat[4 * column + k];
            product.mat[4 * column + row] = sum;
        }
    }
    return mat4Assign(out, &product);
}

vxMat4* mat4Translation(vxMat4* out, float x, float y, float z) {
    mat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

vxMat4* mat4Perspective(vxMat4* out, float fovY, float aspect, float zNear, float zFar) {
    const float r = degreesToRadians(fovY / 2);
    const float deltaZ = zFar - zNear;
    const float s = std::sin(r);
    // Returns before touching out: a zero depth range, a zero half-angle sine or a zero aspect
    // would divide by zero.
    if (deltaZ == 0 || s == 0 || aspect == 0) return nullptr;
    const float cotangent = std::cos(r) / s;
    std::memset(out->mat, 0, sizeof out->mat);
    // For example, fovY 90 gives cotangent 1, so aspect 1.5 gives 0.667; near 1 and far 101 give
    // mat[10] = -1.02 and mat[14] = -2.02.
    out->mat[0] = cotangent / aspect;
    out->mat[5] = cotangent;
    out->mat[10] = -(zFar + zNear) / deltaZ;
    out->mat[11] = -1;
    out->mat[14] = -2 * zNear * zFar / deltaZ;
    return out;
}

vxMat4* mat4Orthographic(vxMat4* out, float left, float right, float bottom, float top, float nearVal, float farVal) {
    std::memset(out->mat, 0, sizeof out->mat);
    // Maps left..right to -1..1: with left 0 and right 480, mat[0] = 1/240 and mat[12] = -1, so x
    // = 480 lands on 1.
    out->mat[0] = 2 / (right - left);
    out->mat[5] = 2 / (top - bottom);
    out->mat[10] = -2 / (farVal - nearVal);
    out->mat[12] = -((right + left) / (right - left));
    out->mat[13] = -((top + bottom) / (top - bottom));
    out->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    out->mat[15] = 1;
    return out;
}

vxMat4* mat4LookAt(vxMat4* out, const vxVec3* eye, const vxVec3* center, const vxVec3* up) {
    vxVec3 f, u0, s, u;
    // f points from eye to center and s is the right axis; u is recomputed from s and f, so the
    // three stay perpendicular even when up is not.
    vec3Normalize(&f, vec3Subtract(&f, center, eye));
    vec3Normalize(&u0, up);
    vec3Normalize(&s, vec3Cross(&s, &f, &u0));
    vec3Cross(&u, &s, &f);

    vxMat4 rotation;
    std::memset(rotation.mat, 0, sizeof rotation.mat);
    // The rotation's rows are s, u and -f, so the camera looks down its own -z axis.
    rotation.mat[0] = s.x;
    rotation.mat[4] = s.y;
    rotation.mat[8] = s.z;
    rotation.mat[1] = u.x;
    rotation.mat[5] = u.y;
    rotation.mat[9] = u.z;
    rotation.mat[2] = -f.x;
    rotation.mat[6] = -f.y;
    rotation.mat[10] = -f.z;
    rotation.mat[15] = 1;

    vxMat4 translation;
    mat4Translation(&translation, -eye->x, -eye->y, -eye->z);
    // rotation × translation moves the eye to the origin first, then turns the axes.
    return mat4Multiply(out, &rotation, &translation);
}

int mat4GaussJordan(vxMat4* a, vxMat4* b) {
    // Row-major view of the column-major storage: element (row, column) at 4·column + row.
    auto at = [](vxMat4* m, int row, int column) -> float& { return m->mat[4 * column + row]; };
    int pivotUsed[4] = {0, 0, 0, 0};
    int rowOf[4], columnOf[4];
    // Each step picks the largest-magnitude element among the rows and columns not yet pivoted; an
    // all-zero remainder picks the last such element, which then fails the zero-pivot check.
    for (int step = 0; step < 4; ++step) {
        float largest = 0.0f;
        int pivotRow = 0, pivotColumn = 0;
        for (int row = 0; row < 4; ++row) {
            if (pivotUsed[row]) continue;
            for (int column = 0; column < 4; ++column) {
                if (pivotUsed[column]) continue;
                // ">=": a later element of equal magnitude replaces an earlier one.
                if (std::fabs(at(a, row, column)) >= largest) {
                    largest = std::fabs(at(a, row, column));
                    pivotRow = row;
                    pivotColumn = column;
                }
            }
        }
        ++pivotUsed[pivotColumn];
        // Swapping rows puts the pivot on the diagonal at (pivotColumn, pivotColumn); b gets the
        // same swap.
        if (pivotRow != pivotColumn) {
            for (int column = 0; column < 4; ++column) std::swap(at(a, pivotRow, column), at(a, pivotColumn, column));
            for (int column = 0; column < 4; ++column) std::swap(at(b, pivotRow, column), at(b, pivotColumn, column));
        }
        rowOf[step] = pivotRow;
        columnOf[step] = pivotColumn;
        if (at(a, pivotColumn, pivotColumn) == 0.0f) return 0;

        const float inverse = 1.0f / at(a, pivotColumn, pivotColumn);
        // Setting the pivot to 1 before scaling its row leaves 1/pivot in its place, and zeroing
        // each eliminated entry before subtracting leaves -factor/pivot there, so a turns into its
        // own inverse.
        at(a, pivotColumn, pivotColumn) = 1.0f;
        for (int column = 0; column < 4; ++column) at(a, pivotColumn, column) *= inverse;
        for (int column = 0; column < 4; ++column) at(b, pivotColumn, column) *= inverse;

        for (int row = 0; row < 4; ++row) {
            if (row == pivotColumn) continue;
            const float factor = at(a, row, pivotColumn);
            at(a, row, pivotColumn) = 0.0f;
            for (int column = 0; column < 4; ++column) at(a, row, column) -= at(a, pivotColumn, column) * factor;
            for (int column = 0; column < 4; ++column) at(b, row, column) -= at(b, pivotColumn, column) * factor;
        }
    }
    // The row swaps act on the inverse as column swaps, which are undone here in reverse order.
    for (int step = 3; step >= 0; --step) {
        if (rowOf[step] == columnOf[step]) continue;
        for (int row = 0; row < 4; ++row) std::swap(at(a, row, rowOf[step]), at(a, row, columnOf[step]));
    }
    return 1;
}

vxMat4* mat4Inverse(vxMat4* out, const vxMat4* in) {
    vxMat4 work, scratch;
    mat4Assign(&work, in);
    mat4Identity(&scratch);
    // work is inverted in place and answered; scratch starts as the identity and only receives the
    // same row operations. A zero pivot answers nullptr and leaves out untouched.
    if (!mat4GaussJordan(&work, &scratch)) return nullptr;
    return mat4Assign(out, &work);
}

vxMat4* affineToGL(const CGAffineTransform* t, vxMat4* out) {
    std::memset(out->mat, 0, sizeof out->mat);
    // The affine map x' = a·x + c·y + tx, y' = b·x + d·y + ty fills columns 0, 1 and 3, and
    // mat[10] = 1 passes z through.
    out->mat[0] = static_cast<float>(t->a);
    out->mat[1] = static_cast<float>(t->b);
    out->mat[4] = static_cast<float>(t->c);
    out->mat[5] = static_cast<float>(t->d);
    out->mat[12] = static_cast<float>(t->tx);
    out->mat[13] = static_cast<float>(t->ty);
    out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

vxVec3* vec3Fill(vxVec3* out, float x, float y, float z) {
    *out = {x, y, z};
    return out;
}

float vec3Length(const vxVec3* v) {
    return std::sqrt(squareFloat(v->x) + squareFloat(v->y) + squareFloat(v->z));
}

vxVec3* vec3Normalize(vxVec3* out, const vxVec3* in) {
    const float scale = 1.0f / vec3Length(in);
    *out = {in->x * scale, in->y * scale, in->z * scale};
    return out;
}

vxVec3* vec3Cross(vxVec3* out, const vxVec3* a, const vxVec3* b) {
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    return out;
}

vxVec3* vec3Subtract(vxVec3* out, const vxVec3* a, const vxVec3* b) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
    return out;
}

vxVec3* vec3Assign(vxVec3* out, const vxVec3* in) {
    if (out != in) *out = *in;
    return out;
}

vxVec3* vec3TransformCoord(vxVec3* out, const vxVec3* v, const vxMat4* m) {
    // The point is taken with w = 1, and the result is divided by the transformed w.
    const vxVec4 in{v->x, v->y, v->z, 1.0f};
    vxVec4 transformed;
    vec4Transform(&transformed, &in, m);
    *out = {transformed.x / transformed.w, transformed.y / transformed.w, transformed.z / transformed.w};
    return out;
}

vxVec4* vec4Fill(vxVec4* out, float x, float y, float z, float w) {
    *out = {x, y, z, w};
    return out;
}

vxVec4* vec4Transform(vxVec4* out, const vxVec4* v, const vxMat4* m) {
    // Component i is Σ v_j·m(i, j), read from element 4·j + i, which is m times v as a column
    // vector.
    const float* e = m->mat;
    // Into a temporary: out may alias v.
    const vxVec4 result{v->x * e[0] + v->y * e[4] + v->z * e[8] + v->w * e[12],
                        v->x * e[1] + v->y * e[5] + v->z * e[9] + v->w * e[13],
                        v->x * e[2] + v->y * e[6] + v->z * e[10] + v->w * e[14],
                        v->x * e[3] + v->y * e[7] + v->z * e[11] + v->w * e[15]};
    *out = result;
    return out;
}
