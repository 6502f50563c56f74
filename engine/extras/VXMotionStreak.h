#pragma once
// A fading textured ribbon along the path of a moving point. Setting the streak's position
// does not move the node: it records the ribbon's head. Every frame (its scheduled update)
// the streak fades its points, drops the dead ones, appends the head when it has moved far
// enough, and draws the points as one triangle strip of constant width (u across, v along).
//
// All arrays are made once for the most points a fade can hold, (int)(fade × 60) + 2;
// fading compacts them in place, so neither the update nor the draw allocates. In fast mode
// (the default) only the new point's strip vertices are computed each update.
//
// A fade of 0 or less (or past kVXMotionStreakMaxFade) is refused. A head that is not
// finite or that coincides with the last point is not recorded: it would give no direction.
//
// Main thread only.

// STD
#include <cstdint>
#include <string>
#include <vector>

// Vexel
#include "engine/graphics/VXTextureProtocol.h"
#include "engine/runtime/VXNodeRGBA.h"
#include "engine/base/VXTypes.h"
#include "platform/CGGeometry.h"

class VXTexture2D;

/// The longest fade in seconds (a ribbon of 60 points a second for an hour).
inline constexpr float kVXMotionStreakMaxFade = 3600;

class VXMotionStreak : public VXNodeRGBA, public VXTextureProtocol {
    VX_CLASS(VXMotionStreak)

public:
    /// Autoreleased streak; nullptr when the fade is refused or the image gives no texture.
    static VXMotionStreak* streakWithFade(float fade, float minSeg, float stroke, _vxColor3B color,
                                          const std::string& path);
    static VXMotionStreak* streakWithFade(float fade, float minSeg, float stroke, _vxColor3B color,
                                          VXTexture2D* texture);

    /// The texture is the shared texture cache's image at path.
    bool initWithFade(float fade, float minSeg, float stroke, _vxColor3B color, const std::string& path);
    /// fade: seconds a point lives (> 0); minSeg: least distance in points between recorded
    /// points, −1 for stroke / 5; stroke: ribbon width in points; texture retained.
    bool initWithFade(float fade, float minSeg, float stroke, _vxColor3B color, VXTexture2D* texture);

    /// Records the head of the ribbon; the node stays where it is.
    void setPosition(CGPoint position) override;
    /// setColor, then recolours the points recorded (their alphas stay).
    void tintWithColor(_vxColor3B color);
    /// The streak fades by itself: opacity is ignored and reads 0.
    void setOpacity(uint8_t) override {}
    uint8_t opacity() const override { return 0; }
    /// Forgets every point at once.
    void reset() { _nuPoints = 0; }

    /// Fades, drops, appends the head and rebuilds what changed; nothing before the first setPosition.
    void update(double dt) override;
    /// One triangle strip, from two points on.
    void draw() override;

    // Implements VXTextureProtocol.
    VXTexture2D* texture() const override { return _texture.get(); }
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return _blendFunc; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { _blendFunc = blendFunc; }

    bool isFastMode() const { return _fastMode; }
    void setFastMode(bool fastMode) { _fastMode = fastMode; }

    /// Points recorded, oldest first, and the most there can be.
    uint64_t nuPoints() const { return _nuPoints; }
    uint64_t maxPoints() const { return _maxPoints; }
    /// The square of the least distance between recorded points.
    float minSeg() const { return _minSeg; }
    float stroke() const { return _stroke; }
    CGPoint positionR() const { return _positionR; }
    const CGPoint* pointVertexes() const { return _pointVertexes.data(); }
    /// Life of each point, 1 when recorded, falling to 0.
    const float* pointState() const { return _pointState.data(); }
    /// The strip: two vertices per point.
    const _vxVertex2F* vertices() const { return _vertices.data(); }
    const _vxTex2F* texCoords() const { return _texCoords.data(); }
    /// RGBA of the two vertices of each point.
    const uint8_t* colorPointer() const { return _colorPointer.data(); }

protected:
    VXMotionStreak() = default;

private:
    /// The fade step: lowers every life by delta, drops the dead and closes the gaps.
    void fadePoints(double delta);
    /// The append step: whether the head is far enough from the last two points.
    bool headIsNewPoint() const;
    /// Writes colour (alpha as given) into both vertices of point i.
    void setPointColor(uint64_t i, _vxColor3B color, uint8_t alpha);

    Ref<VXTexture2D> _texture;
    CGPoint _positionR;
    _vxBlendFunc _blendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    float _stroke = 0;
    float _fadeDelta = 0;
    float _minSeg = 0;
    uint64_t _maxPoints = 0;
    uint64_t _nuPoints = 0;
    uint64_t _previousNuPoints = 0;
    std::vector<CGPoint> _pointVertexes;
    std::vector<float> _pointState;
    std::vector<_vxVertex2F> _vertices;
    std::vector<uint8_t> _colorPointer;
    std::vector<_vxTex2F> _texCoords;
    bool _fastMode = true;
    bool _startingPositionInitialized = false;
};
