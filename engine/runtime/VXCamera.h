#pragma once
// A node's optional look-at camera. The node multiplies the look-at matrix onto the
// model-view stack as the last step of its transform (locate); camera actions and grid
// effects move it or ask whether it is dirty. Main thread only.

// STD
#include <string>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/base/vxMat4.h"

class VXCamera : public VXObject {
    VX_CLASS(VXCamera)

public:
    /// The default eye distance: FLT_EPSILON.
    static float getZEye();

    bool init();
    /// "<VXCamera = 0x… | center = (x,y,z)>".
    std::string description() const override;

    /// Eye (0, 0, getZEye), center (0, 0, 0), up (0, 1, 0), identity matrix, not dirty.
    void restore();
    /// Rebuilds the look-at matrix when dirty, then multiplies it onto the current stack.
    void locate();

    void setEyeX(float eyeX, float eyeY, float eyeZ);
    void setCenterX(float centerX, float centerY, float centerZ);
    void setUpX(float upX, float upY, float upZ);
    void eyeX(float* eyeX, float* eyeY, float* eyeZ) const;
    void centerX(float* centerX, float* centerY, float* centerZ) const;
    void upX(float* upX, float* upY, float* upZ) const;

    /// The look-at matrix must be rebuilt before its next use.
    bool dirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }

protected:
    VXCamera() = default;

private:
    float _eyeX = 0, _eyeY = 0, _eyeZ = 0;
    float _centerX = 0, _centerY = 0, _centerZ = 0;
    float _upX = 0, _upY = 0, _upZ = 0;
    bool _dirty = false;
    vxMat4 _lookupMatrix{};
};
