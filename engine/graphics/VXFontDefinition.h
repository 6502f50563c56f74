#pragma once
// The text settings of a TTF label bundled for the texture renderer: font, size in
// pixels, alignments, line breaks, fill colour, shadow and stroke.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/runtime/VXObject.h"

class VXFontDefinition : public VXObject {
    VX_CLASS(VXFontDefinition)

public:
    static VXFontDefinition* fontDefinition() { return vxCreate<VXFontDefinition>(); }
    static VXFontDefinition* fontDefinitionWithFontName(const std::string& name, int32_t size);

    /// No font name, everything zero or off.
    bool init() { return true; }
    bool initWithFontName(const std::string& name, int32_t size);

    const std::string& fontName() const { return _fontName; }
    void setFontName(const std::string& name) { _fontName = name; }
    /// Pixels when handed to the renderer.
    int32_t fontSize() const { return _fontSize; }
    void setFontSize(int32_t size) { _fontSize = size; }
    VXTextAlignment alignment() const { return _alignment; }
    void setAlignment(VXTextAlignment alignment) { _alignment = alignment; }
    VXVerticalTextAlignment vertAlignment() const { return _vertAlignment; }
    void setVertAlignment(VXVerticalTextAlignment alignment) { _vertAlignment = alignment; }
    VXLineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(VXLineBreakMode mode) { _lineBreakMode = mode; }
    /// Zero = measure the string.
    CGSize dimensions() const { return _dimensions; }
    void setDimensions(CGSize dimensions) { _dimensions = dimensions; }
    _vxColor3B fontFillColor() const { return _fontFillColor; }
    void setFontFillColor(_vxColor3B color) { _fontFillColor = color; }

    void enableShadow(bool enable) { _shadow.m_shadowEnabled = enable; }
    bool shadowEnabled() const { return _shadow.m_shadowEnabled; }
    CGSize shadowOffset() const { return _shadow.m_shadowOffset; }
    void setShadowOffset(CGSize offset) { _shadow.m_shadowOffset = offset; }
    double shadowBlur() const { return _shadow.m_shadowBlur; }
    void setShadowBlur(double blur) { _shadow.m_shadowBlur = float(blur); }
    void enableStroke(bool enable) { _stroke.m_strokeEnabled = enable; }
    bool strokeEnabled() const { return _stroke.m_strokeEnabled; }
    _vxColor3B strokeColor() const { return _stroke.m_strokeColor; }
    void setStrokeColor(_vxColor3B color) { _stroke.m_strokeColor = color; }
    double strokeSize() const { return _stroke.m_strokeSize; }
    void setStrokeSize(double size) { _stroke.m_strokeSize = float(size); }

    /// The renderer's record of these settings (fontName as given).
    VXTextDefinition textDefinition() const;

protected:
    VXFontDefinition() = default;

private:
    std::string _fontName;
    int32_t _fontSize = 0;
    VXTextAlignment _alignment = kVXTextAlignmentLeft;
    VXVerticalTextAlignment _vertAlignment = kVXVerticalTextAlignmentTop;
    VXLineBreakMode _lineBreakMode = kVXLineBreakModeWordWrap;
    CGSize _dimensions{0, 0};
    _vxColor3B _fontFillColor{0, 0, 0};
    _vxFontShadow _shadow;
    _vxFontStroke _stroke;
};
