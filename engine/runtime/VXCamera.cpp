/*
 * Stores the eye, center and up vectors as separate floats and caches the look-at matrix built
 * from them. Every setter marks that matrix dirty, and locate rebuilds it only then, before
 * multiplying it onto the current matrix stack.
 */
#include "engine/runtime/VXCamera.h"

// STD
#include <cfloat>
#include <cstdio>

// Vexel
#include "engine/base/vxMatrixStack.h"

float VXCamera::getZEye() { return FLT_EPSILON; }

bool VXCamera::init() {
    restore();
    return true;
}

std::string VXCamera::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | center = (%.2f,%.2f,%.2f)>", className(),
                  static_cast<const void*>(this), _centerX, _centerY, _centerZ);
    return text;
}

void VXCamera::restore() {
    _eyeX = _eyeY = 0;
    // A tiny positive eye z keeps the eye apart from the center, so the default look-at direction
    // is defined.
    _eyeZ = getZEye();
    _centerX = _centerY = _centerZ = 0;
    _upX = 0;
    _upY = 1;
    _upZ = 0;
    mat4Identity(&_lookupMatrix);
    // Left not dirty, so locate multiplies the identity matrix until a setter changes a vector.
    _dirty = false;
}

void VXCamera::locate() {
    if (_dirty) {
        const vxVec3 eye{_eyeX, _eyeY, _eyeZ};
        const vxVec3 center{_centerX, _centerY, _centerZ};
        const vxVec3 up{_upX, _upY, _upZ};
        mat4LookAt(&_lookupMatrix, &eye, &center, &up);
        _dirty = false;
    }
    // Happens on every locate, dirty or not, so the matrix is applied once per call to whichever
    // stack is current.
    multMatrix(&_lookupMatrix);
}

void VXCamera::setEyeX(float eyeX, float eyeY, float eyeZ) {
    _eyeX = eyeX;
    _eyeY = eyeY;
    _eyeZ = eyeZ;
    _dirty = true;
}

void VXCamera::setCenterX(float centerX, float centerY, float centerZ) {
    _centerX = centerX;
    _centerY = centerY;
    _centerZ = centerZ;
    _dirty = true;
}

void VXCamera::setUpX(float upX, float upY, float upZ) {
    _upX = upX;
    _upY = upY;
    _upZ = upZ;
    _dirty = true;
}

// Writes through all three pointers, so callers must pass three valid addresses; the same holds
// for centerX and upX.
void VXCamera::eyeX(float* eyeX, float* eyeY, float* eyeZ) const {
    *eyeX = _eyeX;
    *eyeY = _eyeY;
    *eyeZ = _eyeZ;
}

void VXCamera::centerX(float* centerX, float* centerY, float* centerZ) const {
    *centerX = _centerX;
    *centerY = _centerY;
    *centerZ = _centerZ;
}

void VXCamera::upX(float* upX, float* upY, float* upZ) const {
    *upX = _upX;
    *upY = _upY;
    *upZ = _upZ;
}
