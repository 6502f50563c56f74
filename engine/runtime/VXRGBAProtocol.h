#pragma once
// Colour and opacity of a node, optionally cascading to its children: the real values
// are the node's own, the displayed ones are mixed with the parent's displayed values.

// STD
#include <cstdint>

// Vexel
#include "engine/base/VXTypes.h"

class VXRGBAProtocol {
public:
    virtual ~VXRGBAProtocol() = default;

    virtual _vxColor3B color() const = 0;
    virtual void setColor(_vxColor3B color) = 0;
    virtual _vxColor3B displayedColor() const = 0;
    /// Mixes the parent's displayed colour into this node's displayed colour.
    virtual void updateDisplayedColor(_vxColor3B parentColor) = 0;
    virtual bool isCascadeColorEnabled() const = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual uint8_t opacity() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual uint8_t displayedOpacity() const = 0;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    /// Optional: textured nodes with premultiplied alpha fold the opacity into the colour.
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool doesOpacityModifyRGB() const { return false; }
};
