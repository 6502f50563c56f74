#pragma once
// A node that reveals part of a sprite's image by a percentage: a pie sector sweeping
// from twelve o'clock about a midpoint (radial) or a rectangle growing from a point (bar).
// The sprite is not drawn itself; its quad, texture, colour and blend pair are.
//
// The vertex list is built lazily: setSprite, setType and setReverseDirection drop it and a
// percentage (or type) change rebuilds it, so a new timer draws nothing until then. A rebuild
// with an unchanged vertex count reuses the list, so a percentage animation does not allocate.
//
// Alpha points are fractions of the sprite's quad: (0, 0) its bottom-left, (1, 1) its top-right.
//
// Main thread only.

// STD
#include <cstdint>
#include <vector>

// Vexel
#include "engine/runtime/VXNodeRGBA.h"
#include "engine/base/VXTypes.h"
#include "platform/CGGeometry.h"

class VXSprite;

enum class VXProgressTimerType : int32_t {
    Radial = 0,  ///< a sector about the midpoint, clockwise from twelve o'clock
    Bar = 1,     ///< a rectangle growing from the midpoint by the bar change rate
};

class VXProgressTimer : public VXNodeRGBA {
    VX_CLASS(VXProgressTimer)

public:
    /// Autoreleased timer over sprite (retained; may be nullptr, then nothing is drawn).
    static VXProgressTimer* progressWithSprite(VXSprite* sprite);

    /// Percentage 0, radial, not reversed, midpoint and anchor (0.5, 0.5), change rate (1, 1).
    bool initWithSprite(VXSprite* sprite);
    /// initWithSprite with no sprite.
    bool init() override { return initWithSprite(nullptr); }

    /// Stored clamped to 0 … 100; a change rebuilds the vertices. NaN is refused (ignored).
    void setPercentage(float percentage);
    float percentage() const { return _percentage; }
    /// Another sprite takes the content size and drops the vertex list.
    void setSprite(VXSprite* sprite);
    VXSprite* sprite() const { return _sprite.get(); }
    /// A change drops the vertex list and rebuilds it.
    void setType(VXProgressTimerType type);
    VXProgressTimerType type() const { return _type; }
    /// A change drops the vertex list; it is rebuilt at the next percentage change.
    void setReverseDirection(bool reverse);
    bool reverseDirection() const { return _reverseDirection; }
    /// Alpha point, stored clamped to (0, 0) … (1, 1).
    void setMidpoint(CGPoint midpoint);
    CGPoint midpoint() const { return _midpoint; }
    /// Bar: per axis, 1 grows with the percentage, 0 stays full size.
    void setBarChangeRate(CGPoint rate) { _barChangeRate = rate; }
    CGPoint barChangeRate() const { return _barChangeRate; }

    // Colour is the sprite's; setting it recolours the vertex list.
    _vxColor3B color() const override;
    void setColor(_vxColor3B color) override;
    uint8_t opacity() const override;
    void setOpacity(uint8_t opacity) override;

    /// The current vertex list (nullptr before the first build) and its length.
    const _vxV2F_C4B_T2F* vertexData() const { return _vertexData.empty() ? nullptr : _vertexData.data(); }
    int32_t vertexDataCount() const { return _vertexDataCount; }

    /// Rebuilds the vertex list for the type.
    void updateProgress();
    /// Texture coordinate of an alpha point, following a rotated frame; (0, 0) without a sprite.
    _vxTex2F textureCoordFromAlphaPoint(CGPoint alpha) const;
    /// Position of an alpha point in the node's space; (0, 0) without a sprite.
    _vxVertex2F vertexFromAlphaPoint(CGPoint alpha) const;
    /// Corner i (0 … 3) of the sweep in sweep order; (0, 0) for any other index.
    CGPoint boundaryTexCoord(int8_t index) const;
    /// Gives every vertex the colour of the sprite quad's top-left vertex.
    void updateColor();
    /// Radial: one fan; bar: one strip, or two (the outer bands) when reversed.
    void draw() override;

    /// "<VXProgressTimer = 0x… | Type = t | Percentage = p>"
    std::string description() const override;

protected:
    VXProgressTimer();
    ~VXProgressTimer() override;

private:
    void updateRadial();
    void updateBar();
    /// Drops the vertex list (count 0); nothing is drawn until the next build.
    void dropVertexData();
    /// Sets vertex i's texture coordinate and position from an alpha point.
    void setVertex(int32_t index, CGPoint alpha);

    VXProgressTimerType _type = VXProgressTimerType::Radial;
    float _percentage = 0;
    Ref<VXSprite> _sprite;
    int32_t _vertexDataCount = 0;
    std::vector<_vxV2F_C4B_T2F> _vertexData;
    CGPoint _midpoint;
    CGPoint _barChangeRate;
    bool _reverseDirection = false;
};
