#pragma once
// The text settings of a TTF label bundled for the texture renderer: font, size in
// pixels, alignments, line breaks, fill colour, shadow and stroke.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/base/VXObject.h"

class VXFontDefinition : public VXObject {
    VX_CLASS(VXFontDefinition)

public:
    static VXFontDefinition* fontDefinition() { return vxCreate<VXFontDefinition>(); }
    static VXFontDefinition* fontDefinitionWithFontName(const std::string& name, int32_t size);

    /// No font name, everything zero or off.
    bool init() { return true; }
    bool initWithFontName(const std::string& name, int32_t size);

    const std::string& fontName() const { return _definition.fontName; }
    void setFontName(const std::string& name) { _definition.fontName = name; }
    /// Pixels when handed to the renderer.
    int32_t fontSize() const { return _definition.fontSize; }
    void setFontSize(int32_t size) { _definition.fontSize = size; }
    VXTextAlignment alignment() const { return _definition.alignment; }
    void setAlignment(VXTextAlignment alignment) { _definition.alignment = alignment; }
    VXVerticalTextAlignment vertAlignment() const { return _definition.vertAlignment; }
    void setVertAlignment(VXVerticalTextAlignment alignment) { _definition.vertAlignment = alignment; }
    VXLineBreakMode lineBreakMode() const { return _definition.lineBreakMode; }
    void setLineBreakMode(VXLineBreakMode mode) { _definition.lineBreakMode = mode; }
    /// Zero = measure the string.
    CGSize dimensions() const { return _definition.dimensions; }
    void setDimensions(CGSize dimensions) { _definition.dimensions = dimensions; }
    _vxColor3B fontFillColor() const { return _definition.fontFillColor; }
    void setFontFillColor(_vxColor3B color) { _definition.fontFillColor = color; }

    void enableShadow(bool enable) { _definition.shadow.m_shadowEnabled = enable; }
    bool shadowEnabled() const { return _definition.shadow.m_shadowEnabled; }
    CGSize shadowOffset() const { return _definition.shadow.m_shadowOffset; }
    void setShadowOffset(CGSize offset) { _definition.shadow.m_shadowOffset = offset; }
    double shadowBlur() const { return _definition.shadow.m_shadowBlur; }
    void setShadowBlur(double blur) { _definition.shadow.m_shadowBlur = float(blur); }
    void enableStroke(bool enable) { _definition.stroke.m_strokeEnabled = enable; }
    bool strokeEnabled() const { return _definition.stroke.m_strokeEnabled; }
    _vxColor3B strokeColor() const { return _definition.stroke.m_strokeColor; }
    void setStrokeColor(_vxColor3B color) { _definition.stroke.m_strokeColor = color; }
    double strokeSize() const { return _definition.stroke.m_strokeSize; }
    void setStrokeSize(double size) { _definition.stroke.m_strokeSize = float(size); }

    /// The renderer's record of these settings (fontName as given).
    const VXTextDefinition& textDefinition() const { return _definition; }

protected:
    /// A new definition has a black fill, unlike the renderer's default.
    VXFontDefinition() { _definition.fontFillColor = vxBLACK; }

private:
    /// The renderer's own record.
    VXTextDefinition _definition;
};
