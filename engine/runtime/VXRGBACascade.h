#pragma once
// The one implementation of VXRGBAProtocol, shared by VXNodeRGBA, VXLayerRGBA and
// VXLabelBMFont (which are not related by inheritance): the fields and the cascade through
// the node that owns them.

// Vexel
#include "engine/runtime/VXRGBAProtocol.h"

class VXNode;

class VXRGBACascade : public VXRGBAProtocol {
public:
    _vxColor3B color() const override { return _realColor; }
    void setColor(_vxColor3B color) override;
    _vxColor3B displayedColor() const override { return _displayedColor; }
    void updateDisplayedColor(_vxColor3B parentColor) override;
    bool isCascadeColorEnabled() const override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { _cascadeColorEnabled = enabled; }
    uint8_t opacity() const override { return _realOpacity; }
    void setOpacity(uint8_t opacity) override;
    uint8_t displayedOpacity() const override { return _displayedOpacity; }
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() const override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { _cascadeOpacityEnabled = enabled; }

protected:
    /// The node whose parent and children the cascade walks.
    virtual VXNode* cascadeNode() = 0;

    uint8_t _displayedOpacity = 255;
    uint8_t _realOpacity = 255;
    _vxColor3B _displayedColor = vxWHITE;
    _vxColor3B _realColor = vxWHITE;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
    /// Children get the displayed values even while cascading is off (a bitmap-font label's
    /// glyphs always follow the label).
    bool _childrenAlwaysUpdated = false;
};
